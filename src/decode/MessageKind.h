#pragma once

#include <cstdint>

// What kind of message a run of MIDI bytes is.
enum class MessageKind : uint8_t {
    Channel,      // 80..EF and its data bytes
    SystemCommon, // F1..F6 and its data bytes (F4 and F5 are undefined and carry none)
    RealTime,     // F8..FF, one byte, wherever it comes
    SysEx,        // F0, its data bytes, and F7 when it ended
    Stray,        // bytes that make no message: data bytes with no status, an F7 with no SysEx, a message cut short
    Loss,         // not bytes: messages were lost here
};

// How a SysEx stands: still arriving, ended by its F7, cut short (by another
// status byte, or the bytes ended), or lost with messages that were lost.
enum class SysExEnd : uint8_t { Arriving, Ended, CutShort, Lost };
