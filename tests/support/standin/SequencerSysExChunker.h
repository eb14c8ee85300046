#pragma once

#include <cstdint>
#include <vector>

// What the ALSA sequencer does to a raw MIDI byte stream before PortMidi sees
// it: a SysEx is held until its F7 or until 256 bytes have come, and then
// passed on as one piece; every other byte passes at once. So a real-time
// byte sent inside a short SysEx reaches PortMidi before the SysEx does, and
// one sent inside a long SysEx after its first pieces. A status byte (F0
// included) that cuts a SysEx short makes the sequencer forget the piece it
// was holding: a short SysEx without its F7 never reaches PortMidi.
class SequencerSysExChunker {
public:
    static constexpr size_t kPieceSize = 256;

    // Feeds one byte; calls pass(byte) for every byte that goes on now, in order.
    template <class Pass>
    void Feed(uint8_t byte, Pass&& pass)
    {
        if (byte >= 0xF8) {
            pass(byte);
            return;
        }
        if (byte == 0xF0) {
            held_.clear(); // a SysEx cut short by the next one
            inSysEx_ = true;
            held_.push_back(byte);
            return;
        }
        if (!inSysEx_) {
            pass(byte);
            return;
        }
        if (byte < 0x80 || byte == 0xF7) {
            held_.push_back(byte);
            if (byte == 0xF7)
                inSysEx_ = false;
            if (byte == 0xF7 || held_.size() == kPieceSize)
                PassHeld(pass);
            return;
        }
        held_.clear(); // any other status byte ends the SysEx without its F7
        inSysEx_ = false;
        pass(byte);
    }

private:
    template <class Pass>
    void PassHeld(Pass& pass)
    {
        for (uint8_t held : held_)
            pass(held);
        held_.clear();
    }

    bool inSysEx_ = false;
    std::vector<uint8_t> held_;
};
