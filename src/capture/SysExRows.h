#pragma once

#include <array>
#include <cstdint>

#include "capture/DataRow.h"

// SysEx as PortMidi delivers it: 4 bytes per event, earliest byte lowest.
// The rows for one event read while its stream is inside a SysEx:
//  - F7 ends the SysEx with an end row; the bytes after it are padding;
//  - a real-time byte (F8-FF), embedded by PortMidi, is a message row of its
//    own (with the event's time and device) and the SysEx goes on;
//  - F0 in the low byte starts a new SysEx (a start row with time and device);
//  - every other byte is a SysEx byte row.
struct SysExEventRows {
    std::array<DataRow, 4> rows {};
    int count = 0;
    bool ended = false; // an F7 ended the SysEx
};

SysExEventRows RowsForSysExEvent(uint32_t message, int32_t when, uint32_t device);
