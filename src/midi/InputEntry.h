#pragma once

#include <cstdint>

// Why messages from a device were lost.
enum class LossCause : uint8_t {
    None,
    LibraryQueue, // PortMidi's own queue overflowed and was emptied
    KernelQueue,  // the system's MIDI service dropped input before PortMidi read it
    HandOverQueue // the queue between the input thread and the display was full
};

// What the input thread hands over for one input device, converted once from
// what PortMidi read: a message word and its time, or a mark where messages
// were lost. The word is PortMidi's: the status byte of a short message, or
// the first of four SysEx bytes, is the lowest byte.
struct InputEntry {
    uint32_t message = 0;
    int32_t timestamp = 0; // milliseconds of the program's clock
    LossCause loss = LossCause::None;

    bool IsLoss() const { return loss != LossCause::None; }
    // Byte `position` (0..3) of the word.
    uint8_t Byte(int position) const { return static_cast<uint8_t>(message >> (8 * position)); }
};
