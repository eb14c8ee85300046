#pragma once

#include <cstdint>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "capture/Message.h"

// Where decoded messages go: each is numbered and handed once to every sink
// connected, in the order they were connected (the row store, each device's
// live state; see CaptureStore).
class MessageStage {
public:
    void Connect(MessageSink& sink) { sinks_.push_back(&sink); }
    void Disconnect(MessageSink& sink) { std::erase(sinks_, &sink); }

    // Returns the message's number (-1 while paused: it is not kept).
    int Take(const Message& message)
    {
        if (paused_)
            return -1;
        const int id = count_++;
        for (MessageSink* sink : sinks_)
            sink->Take(id, message);
        if (message.IsSysEx() && message.end == SysExEnd::Arriving)
            arriving_.push_back(id);
        return id;
    }
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end)
    {
        if (paused_ || id < 0)
            return;
        for (MessageSink* sink : sinks_)
            sink->Grow(id, bytes, end);
        if (end != SysExEnd::Arriving)
            std::erase(arriving_, id);
    }
    // While paused, messages are not kept: a SysEx still arriving is cut
    // short where the pause begins, and what comes of it after is a SysEx of
    // its own, without a start.
    void Pause(bool paused)
    {
        if (paused && !paused_) {
            for (const int id : std::exchange(arriving_, {}))
                for (MessageSink* sink : sinks_)
                    sink->Grow(id, {}, SysExEnd::CutShort);
            ++clears_;
        }
        paused_ = paused;
    }
    bool Paused() const { return paused_; }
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
        arriving_.clear();
        ++clears_;
    }

    int Count() const { return count_; }
    // Clears (and pauses) so far: a SysEx numbered before one goes on after it as one of its own.
    uint64_t Clears() const { return clears_; }

private:
    std::vector<MessageSink*> sinks_;
    std::vector<int> arriving_; // SysEx messages still arriving
    bool paused_ = false;
    int count_ = 0;
    uint64_t clears_ = 0;
};
