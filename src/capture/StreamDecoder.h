#pragma once

#include <cstdint>

#include "capture/SysExRows.h"
#include "midi/InputEntry.h"

// Turns the messages read from one input device into rows, keeping the stream's
// SysEx state between events and between display ticks. A SysEx starts with
// an F0 in an event's low byte and lasts until its F7; a status byte that is
// not real-time ends it early, and that event is a message of its own.
class StreamDecoder {
public:
    // Rows are tagged with `device`, the stream's interned device name.
    explicit StreamDecoder(uint32_t device)
        : device_(device)
    {
    }

    struct Decoded {
        SysExEventRows made; // the event's rows, in order
        bool sysEx = false;  // the event was read as part of a SysEx
    };
    // `entry` is a message, never a loss mark.
    Decoded Decode(const InputEntry& entry);
    // Messages from the device were lost: the row that says so. Any SysEx the
    // lost messages were part of is dropped.
    DataRow Overflow(LossCause cause);

    bool InSysEx() const { return inSysEx_; }
    uint32_t Device() const { return device_; }

private:
    uint32_t device_;
    bool inSysEx_ = false;
};
