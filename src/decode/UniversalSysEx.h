#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The names of the Universal System Exclusive messages: Non-Real Time (ID
// 7E) and Real Time (ID 7F), by their sub-ID #1 and sub-ID #2, as the MIDI
// 1.0 table of Universal SysEx IDs gives them.
namespace UniversalSysEx {

inline constexpr uint8_t kNonRealTime = 0x7E;
inline constexpr uint8_t kRealTime = 0x7F;
inline constexpr uint8_t kAllDevices = 0x7F; // device ID that every receiver answers to
// General Information (Non-Real Time sub-ID #1 06) and its Identity Request and Reply.
inline constexpr uint8_t kGeneralInformation = 0x06;
inline constexpr uint8_t kIdentityRequest = 0x01;
inline constexpr uint8_t kIdentityReply = 0x02;

// The name of a sub-ID #1 ("General Information"); none where unassigned.
std::optional<std::string_view> CategoryName(uint8_t universal, uint8_t subId1);
// The name of a sub-ID #2 within its sub-ID #1 ("Identity Reply").
std::optional<std::string_view> MessageName(uint8_t universal, uint8_t subId1, uint8_t subId2);
// Whether the category names its messages by sub-ID #2 at all (some use it
// as a packet number or carry data there).
bool HasSubId2(uint8_t universal, uint8_t subId1);

// MIDI Machine Control's commands (Real Time, sub-ID #1 06): "Stop" (01) …
std::optional<std::string_view> MachineControlCommand(uint8_t command);

} // namespace UniversalSysEx
