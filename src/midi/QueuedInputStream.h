#pragma once

#include <memory>

#include "midi/InputEventQueue.h"
#include "midi/PortMidiEvent.h"

// The display's side of one input stream: what the input thread read from it,
// in order, offered with PortMidi's poll and read results, so that the
// display tick reads it as it would read the stream itself.
class QueuedInputStream {
public:
    QueuedInputStream() = default; // a stream that did not open
    explicit QueuedInputStream(std::shared_ptr<InputEventQueue> queue) : queue_(std::move(queue)) {}

    // 1 when an event (or a loss) waits, 0 when none, negative for a stream that did not open.
    int Poll() const
    {
        if (!queue_)
            return pmBadPtr;
        return queue_->Empty() ? 0 : 1;
    }
    // 1 when an event was read, 0 when none waited, pmBufferOverflow where
    // messages were lost, negative for a stream that did not open.
    int Read(PortMidiEvent& into)
    {
        if (!queue_)
            return pmBadPtr;
        const auto entry = queue_->Pop();
        if (!entry)
            return 0;
        if (entry->lost)
            return pmBufferOverflow;
        into.event.message = static_cast<PmMessage>(entry->message);
        into.event.timestamp = entry->timestamp;
        return 1;
    }

private:
    std::shared_ptr<InputEventQueue> queue_;
};
