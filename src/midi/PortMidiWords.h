#pragma once

#include <cstdint>

#include "midi/InputEntry.h"

// Which bytes of PortMidi's words a device sent. PortMidi hands over a
// message a word (its status lowest, its data bytes above, zeros after) and
// a SysEx four bytes a word, earliest lowest, every byte but F7 packed in as
// it came (a real-time byte too), up to and with its F7, zeros after. So
// what a word holds depends on whether PortMidi is inside a SysEx, which
// this follows as PortMidi does: an F0 in the low byte begins one, an F7
// ends it, and any other status byte that is not real-time in the low byte
// means PortMidi left it. A word whose low byte is a data byte goes on with
// a SysEx whose start was missed (lost, or read before a rebuild).
class PortMidiWords {
public:
    InputEntry Entry(uint32_t word, int32_t timestamp);
    // PortMidi emptied its queue: it left any SysEx.
    void Overflowed() { inSysEx_ = false; }
    bool InSysEx() const { return inSysEx_; }

private:
    bool inSysEx_ = false;
};
