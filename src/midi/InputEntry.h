#pragma once

#include <array>
#include <cstdint>
#include <span>

// Why messages from a device were lost.
enum class LossCause : uint8_t {
    None,
    LibraryQueue, // PortMidi's own queue overflowed and was emptied
    KernelQueue,  // the system's MIDI service dropped input before PortMidi read it
    HandOverQueue // the queue between the MIDI thread and the display was full
};

// What the MIDI thread hands over for one input device: the bytes of one
// read (one PortMidi event: a message, or a piece of a SysEx) and its time,
// or a mark where messages were lost, with the time the loss was seen.
struct InputEntry {
    // The read's four bytes as PortMidi held them, earliest first; the first
    // `size` are what the device sent, the rest is padding.
    std::array<uint8_t, 4> bytes {};
    uint8_t size = 0;
    LossCause loss = LossCause::None;
    int32_t timestamp = 0; // milliseconds of the program's clock

    bool IsLoss() const { return loss != LossCause::None; }
    std::span<const uint8_t> Sent() const { return { bytes.data(), size }; }
    uint8_t Byte(int position) const { return bytes[static_cast<size_t>(position)]; }
};
static_assert(sizeof(InputEntry) == 12, "entries cross the thread boundary by the thousand");
