#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "capture/HeldNotes.h"
#include "capture/Message.h"
#include "capture/MessageStatistics.h"
#include "capture/SummaryPyramid.h"

// What a timeline of a capture is drawn and counted from, kept as messages
// arrive (a sink of the message stage, like the rows): the messages summed
// up per stretch of time (SummaryPyramid), how many each device sent on each
// channel of each kind (MessageStatistics), and the notes held and held long
// (HeldNotes). A tick's messages come a device at a time; they are put in
// time order when the tick ends (Flush), before they are summed up.
class TimelineSummary : public MessageSink {
public:
    void Take(int id, const Message& message) override;
    void Grow(int, std::span<const uint8_t>, SysExEnd) override { }
    void Clear() override;
    void Flush() override;

    const SummaryPyramid& Pyramid() const { return pyramid_; }
    const MessageStatistics& Statistics() const { return statistics_; }
    const HeldNotes& Notes() const { return notes_; }
    // The first and last time a message came at (none before the first).
    bool Empty() const { return statistics_.Messages() == 0; }
    int32_t FirstTime() const { return first_; }
    int32_t LastTime() const { return last_; }
    // What it holds, in bytes: the pyramid, the counts, the notes.
    size_t MemoryBytes() const;

    // A message as the pyramid takes it (without its lane's held notes).
    static SummaryPyramid::Point PointOf(int id, const Message& message)
    {
        SummaryPyramid::Point point;
        Describe(id, message, point);
        return point;
    }
    static void Describe(int id, const Message& message, SummaryPyramid::Point& point);

private:
    SummaryPyramid pyramid_;
    MessageStatistics statistics_;
    HeldNotes notes_;
    std::vector<SummaryPyramid::Point> pending_; // taken since the last Flush
    int32_t first_ = std::numeric_limits<int32_t>::max();
    int32_t last_ = std::numeric_limits<int32_t>::min();
};
