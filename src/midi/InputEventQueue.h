#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "midi/InputEntry.h"

// What the MIDI thread hands to the display for one input stream: the events
// in the order they were read, and a loss mark wherever messages were lost
// (PortMidi's queue overflowed, the kernel's queue overran, or this queue was
// full). One producer (the MIDI thread), one consumer (the UI thread), no
// lock: neither side ever waits for the other.
class InputEventQueue {
public:
    using Entry = InputEntry;

    // Room for this many entries; a power of two.
    explicit InputEventQueue(size_t capacity = size_t { 1 } << 15)
        : mask_(capacity - 1)
        , entries_(std::make_unique<Entry[]>(capacity))
    {
    }

    // Producer. An event that finds the queue full is dropped and a loss mark
    // (with the time of the first event dropped) is put in its place as soon
    // as there is room again.
    void PushEvent(const Entry& event) { Push(event); }
    void PushLoss(LossCause cause, int32_t timestamp)
    {
        if (pendingLoss_.loss == LossCause::None) // else a mark is on its way already
            Push(LossMark(cause, timestamp));
    }

    // Producer: puts a loss mark that waits for room into the queue once there
    // is room, so that a loss is shown even when the device sends nothing
    // more. True when it put one.
    bool FlushPendingLoss()
    {
        if (pendingLoss_.loss == LossCause::None)
            return false;
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) > mask_)
            return false; // still full
        entries_[head & mask_] = pendingLoss_;
        pendingLoss_ = Entry {};
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Producer: whether a loss mark waits for room.
    bool LossWaiting() const { return pendingLoss_.loss != LossCause::None; }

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
    static Entry LossMark(LossCause cause, int32_t timestamp)
    {
        Entry mark;
        mark.loss = cause;
        mark.timestamp = timestamp;
        return mark;
    }

    void Push(const Entry& entry)
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t free = mask_ + 1 - (head - tail_.load(std::memory_order_acquire));
        // A pending loss mark goes first; it needs a place of its own. The
        // first cause is kept: one mark stands for the whole gap.
        const bool markPending = pendingLoss_.loss != LossCause::None;
        if (free < (markPending ? 2u : 1u)) {
            if (!markPending)
                pendingLoss_ = entry.IsLoss() ? entry : LossMark(LossCause::HandOverQueue, entry.timestamp);
            return;
        }
        size_t next = head;
        if (markPending) {
            entries_[next++ & mask_] = pendingLoss_;
            pendingLoss_ = Entry {};
        }
        entries_[next++ & mask_] = entry;
        head_.store(next, std::memory_order_release);
    }

    const size_t mask_;
    std::unique_ptr<Entry[]> entries_;
    alignas(64) std::atomic<size_t> head_ { 0 }; // written by the producer
    alignas(64) std::atomic<size_t> tail_ { 0 }; // written by the consumer
    Entry pendingLoss_;                          // producer only: a loss mark waiting for room
};
