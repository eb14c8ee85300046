#include "decode/DeviceRequests.h"

#include "decode/ControllerNames.h"
#include "decode/UniversalSysEx.h"

namespace DeviceRequests {

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xB0;

} // namespace

std::vector<uint8_t> IdentityRequest()
{
    using namespace UniversalSysEx;
    return { kSysExStart, kNonRealTime, kAllDevices, kGeneralInformation, kIdentityRequest, kSysExEnd };
}

bool IsIdentityReply(std::span<const uint8_t> bytes)
{
    using namespace UniversalSysEx;
    return bytes.size() >= 6 && bytes[0] == kSysExStart && bytes[1] == kNonRealTime && bytes[3] == kGeneralInformation
        && bytes[4] == kIdentityReply && bytes.back() == kSysExEnd;
}

std::vector<std::vector<uint8_t>> Panic(const std::array<std::bitset<128>, 16>& held)
{
    std::vector<std::vector<uint8_t>> messages;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        messages.push_back({ static_cast<uint8_t>(kControlChange | channel), ControllerNames::kResetAllControllers, 0 });
        for (uint8_t note = 0; note < 128; ++note)
            if (held[channel].test(note))
                messages.push_back({ static_cast<uint8_t>(kNoteOff | channel), note, 0 });
        messages.push_back({ static_cast<uint8_t>(kControlChange | channel), ControllerNames::kAllNotesOff, 0 });
    }
    return messages;
}

} // namespace DeviceRequests
