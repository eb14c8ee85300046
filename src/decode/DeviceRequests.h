#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

// What the program asks of a device, from MIDI 1.0 and its Universal
// System Exclusive messages.
namespace DeviceRequests {

// The Identity Request to every device on the cable: F0 7E 7F 06 01 F7.
std::vector<uint8_t> IdentityRequest();
// Whether the bytes are an Identity Reply, whole: F0 7E <device> 06 02 … F7.
bool IsIdentityReply(std::span<const uint8_t> bytes);

// What stops everything sounding on a device: on each of the 16 channels,
// Reset All Controllers (the sustain pedal up first, so that notes it holds
// end), a Note Off for each note known to be held there (`held`, by channel),
// then All Notes Off.
std::vector<std::vector<uint8_t>> Panic(const std::array<std::bitset<128>, 16>& held);

} // namespace DeviceRequests
