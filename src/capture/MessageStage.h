#pragma once

#include <cstdint>
#include <algorithm>
#include <span>
#include <vector>

#include "capture/Message.h"

// Where decoded messages go: each is numbered and handed once to every sink
// connected, in the order they were connected (the row store, each device's
// live state; see CaptureStore).
class MessageStage {
public:
    void Connect(MessageSink& sink) { sinks_.push_back(&sink); }
    void Disconnect(MessageSink& sink) { std::erase(sinks_, &sink); }

    // Returns the message's number.
    int Take(const Message& message)
    {
        const int id = count_++;
        for (MessageSink* sink : sinks_)
            sink->Take(id, message);
        return id;
    }
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end)
    {
        for (MessageSink* sink : sinks_)
            sink->Grow(id, bytes, end);
    }
    // The end of a burst: each sink shows or writes what it took.
    void Flush()
    {
        for (MessageSink* sink : sinks_)
            sink->Flush();
    }
    // Every sink forgets what it took; numbers start again from 0.
    void Clear()
    {
        for (MessageSink* sink : sinks_)
            sink->Clear();
        count_ = 0;
        ++clears_;
    }

    int Count() const { return count_; }
    // Clears so far: a number taken before one means nothing after it.
    uint64_t Clears() const { return clears_; }

private:
    std::vector<MessageSink*> sinks_;
    int count_ = 0;
    uint64_t clears_ = 0;
};
