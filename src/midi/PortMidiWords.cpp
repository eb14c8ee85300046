/*
 * Splits each 32-bit word into four bytes, lowest first, and works out how many of them count,
 * carrying the SysEx state from one call to the next, so words must come in the order they were
 * read.
 */
#include "midi/PortMidiWords.h"

#include "decode/MessageNames.h"

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

} // namespace

InputEntry PortMidiWords::Entry(uint32_t word, int32_t timestamp)
{
    InputEntry entry;
    entry.timestamp = timestamp;
    for (size_t position = 0; position < 4; ++position)
        entry.bytes[position] = static_cast<uint8_t>(word >> (8 * position));
    const uint8_t low = entry.bytes[0];
    if (low == kSysExStart || low < 0x80)
        inSysEx_ = true;
    else if (MessageNames::CutsSysExShort(low))
        inSysEx_ = false;
    if (!inSysEx_) {
        entry.size = static_cast<uint8_t>(1 + MessageNames::DataBytes(low));
        return entry;
    }
    entry.size = 4;
    for (uint8_t position = 0; position < 4; ++position) {
        if (entry.bytes[position] == kSysExEnd) {
            // The F7 itself counts: F0 01 F7 00 gives size 3, leaving out the zero after it.
            entry.size = position + 1;
            inSysEx_ = false;
            break;
        }
    }
    return entry;
}
