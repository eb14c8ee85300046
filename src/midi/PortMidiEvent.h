#pragma once

#include <cstdint>
#include <portmidi.h>

// Input streams are opened with room for this many events in PortMidi's own
// queue; the input thread empties it about every millisecond.
inline constexpr int32_t kInputBufferSize = 4096;

// One PortMidi event as the display reads it: byte 0 (the status byte of a
// short message, the first of four SysEx bytes) is the lowest.
class PortMidiEvent {
public:
    PmEvent event {};

    int RawData0() const { return static_cast<int>(event.message & 0xFF); }
    int RawData1() const { return static_cast<int>((event.message >> 8) & 0xFF); }
    int RawData2() const { return static_cast<int>((event.message >> 16) & 0xFF); }
    int RawData3() const { return static_cast<int>((static_cast<uint32_t>(event.message) >> 24) & 0xFF); }
    int Status() const { return RawData0(); }
    int Data1() const { return RawData1(); }
    int Data2() const { return RawData2(); }
    PmTimestamp When() const { return event.timestamp; }
};
