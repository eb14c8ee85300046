#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Messages typed as hex, as a person writes them to send to a device:
// "F0 7E 7F 06 01 F7", spaces optional ("903C64"), commas too, an "0x"
// before a byte allowed. By MIDI 1.0's rules: a channel message may run on
// in running status ("90 3C 64 3E 64" is two Note Ons), a SysEx goes from
// F0 to F7 with data bytes only between. What breaks the rules is said, by
// the byte where it breaks them, and nothing is to be sent.
struct HexMessages {
    std::vector<std::vector<uint8_t>> messages; // each whole, running status written out
    std::string error;                          // empty: every byte is in a message

    bool Sendable() const { return error.empty() && !messages.empty(); }
};

HexMessages ParseHexMessages(std::string_view text);
