#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// What the input thread hands to the display for one input stream: the events
// in the order they were read, and a loss mark wherever messages were lost
// (PortMidi's queue overflowed, the kernel's queue overran, or this queue was
// full). One producer (the input thread), one consumer (the UI thread), no
// lock: neither side ever waits for the other.
class InputEventQueue {
public:
    struct Entry {
        uint32_t message = 0; // PortMidi's 32-bit message, byte 0 lowest
        int32_t timestamp = 0; // milliseconds
        bool lost = false;     // a loss mark, not an event
    };

    // Room for this many entries; a power of two.
    explicit InputEventQueue(size_t capacity = size_t { 1 } << 15)
        : mask_(capacity - 1)
        , entries_(std::make_unique<Entry[]>(capacity))
    {
    }

    // Producer. An event that finds the queue full is dropped and a loss mark
    // is put in its place as soon as there is room again.
    void PushEvent(uint32_t message, int32_t timestamp) { Push(Entry { message, timestamp, false }); }
    void PushLoss()
    {
        if (!lossPending_) // else a mark is on its way already
            Push(Entry { 0, 0, true });
    }

    // Consumer: the oldest entry, or nothing when the queue is empty.
    std::optional<Entry> Pop()
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return std::nullopt;
        const Entry entry = entries_[tail & mask_];
        tail_.store(tail + 1, std::memory_order_release);
        return entry;
    }
    bool Empty() const { return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_acquire); }

private:
    void Push(const Entry& entry)
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t free = mask_ + 1 - (head - tail_.load(std::memory_order_acquire));
        // A pending loss mark goes first; it needs a place of its own.
        if (free < (lossPending_ ? 2u : 1u)) {
            lossPending_ = true;
            return;
        }
        size_t next = head;
        if (lossPending_) {
            entries_[next++ & mask_] = Entry { 0, 0, true };
            lossPending_ = false;
        }
        entries_[next++ & mask_] = entry;
        head_.store(next, std::memory_order_release);
    }

    const size_t mask_;
    std::unique_ptr<Entry[]> entries_;
    alignas(64) std::atomic<size_t> head_ { 0 }; // written by the producer
    alignas(64) std::atomic<size_t> tail_ { 0 }; // written by the consumer
    bool lossPending_ = false;                   // producer only
};
