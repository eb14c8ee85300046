#pragma once

#include "capture/MessageStatistics.h"

class RowView;

// The statistics of only what a list shows: its capture's messages that its
// filter lets through, counted a slice at a time (a long capture takes
// seconds: the window's thread counts a slice, then serves the window), and
// then as more arrive.
class ShownStatistics {
public:
    // From the first message again (a new filter, a capture cleared).
    void Restart();
    // Counts up to `most` more of the messages `view` shows; true once every
    // message captured so far is counted.
    bool Advance(const RowView& view, int most);
    const MessageStatistics& Statistics() const { return statistics_; }
    // Messages looked at so far.
    int Counted() const { return next_; }

private:
    MessageStatistics statistics_;
    int next_ = 0;
};
