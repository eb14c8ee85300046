#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/Message.h"
#include "capture/SecondCounter.h"
#include "capture/ViewFilter.h"

// How many messages each device sent, on each channel ("No channel" for
// system messages and losses) and of each kind as the filter names kinds:
// each count with the time of its first and last message and its messages
// a second (now and at the most), kept a few steps a message. A loss is a
// Buffer Overflow on no channel.
class MessageStatistics {
public:
    static constexpr int kChannels = ViewFilter::kNoChannel + 1;

    struct Count {
        uint64_t messages = 0;
        int32_t first = 0;
        int32_t last = 0;
        SecondCounter perSecond;
        void Add(int32_t when, int32_t second);
    };
    struct Channel {
        Count total;
        std::array<Count, ViewFilter::kKinds> kinds;
        // How many Control Change messages set each controller; none before the first.
        std::unique_ptr<std::array<uint32_t, 128>> controllers;
        // The lowest and highest note struck (low > high before any).
        uint8_t lowestNote = 127;
        uint8_t highestNote = 0;
    };
    struct Device {
        Count total;
        std::array<Channel, kChannels> channels;
        uint64_t Losses() const { return channels[ViewFilter::kNoChannel].kinds[static_cast<size_t>(ViewFilter::Kind::BufferOverflow)].messages; }
    };

    void Take(int id, const Message& message);
    void Clear();

    // The devices heard, in the order first heard.
    const std::vector<uint32_t>& Heard() const { return heard_; }
    // None for a device that sent nothing.
    const Device* Find(uint32_t device) const { return device < devices_.size() ? devices_[device].get() : nullptr; }
    uint64_t Messages() const { return messages_; }
    // The controllers of a device's channel, the most set first, at most `most`.
    std::vector<int> BusiestControllers(uint32_t device, int channel, size_t most) const;
    size_t MemoryBytes() const;

private:
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<uint32_t> heard_;
    uint64_t messages_ = 0;
};
