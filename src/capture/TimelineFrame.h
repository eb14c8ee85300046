#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "capture/HeldNotes.h"
#include "capture/SummaryPyramid.h"

class MessageLog;
class TimelineSummary;

// One lane of a timeline: a device (all its channels), or one of its
// channels, or its messages on no channel; with the curves it draws
// (controllers 0..127, SummaryPyramid::kBendCurve, kPressureCurve).
struct TimelineLane {
    static constexpr int kWholeDevice = -1;
    uint32_t device = 0;
    int channel = kWholeDevice;
    std::vector<uint8_t> curves;
    bool operator==(const TimelineLane&) const = default;
};

// What a timeline shows of a stretch of time, a pixel column at a time,
// made from the summary's buckets (and the few messages where its buckets
// were not kept): what each lane held in each column (notes sounding as
// the lowest and highest, the kinds of message that came, each curve's
// values), the notes that can be drawn whole (those held long, held now, or
// read from messages), the rate of each device and the tempo of its clock.
struct TimelineFrame {
    struct Column {
        uint32_t count = 0;
        uint16_t kinds = 0; // SummaryPyramid::Kind bits
        uint8_t noteLow = SummaryPyramid::kNone;
        uint8_t noteHigh = 0;
        uint8_t velocity = 0;
        bool carried = false; // notes held on from before, no message of the lane here
        bool HasNotes() const { return noteLow <= noteHigh; }
    };
    struct CurveColumn {
        uint8_t low = SummaryPyramid::kNone;
        uint8_t high = 0;
        uint8_t last = 0;
        bool Seen() const { return low <= high; }
    };
    struct Bar {
        double start = 0;
        double end = 0;
        uint8_t pitch = 0;
        uint8_t velocity = 0;
        int32_t onId = -1; // its Note On, where known
        bool sent = false;
        bool held = false;        // still held: it goes on past its end
        bool beganBefore = false; // its Note On came before what was read
        StuckReason stuck = StuckReason::None;
        double stuckFrom = 0;
    };
    struct Lane {
        std::vector<Column> columns;
        std::vector<std::vector<CurveColumn>> curves; // as the lane's curves are listed
        std::vector<Bar> bars;
        std::vector<float> tempo; // BPM a column (0: no clock), for a whole device or its no-channel lane
    };

    double from = 0;
    double msPerPixel = 1;
    int width = 0;
    std::vector<Lane> lanes;
    // Messages a second a column, of each device asked for.
    std::vector<std::vector<float>> rates;
    int64_t messagesRead = 0; // what the frame cost beyond the buckets

    double TimeAt(double x) const { return from + x * msPerPixel; }
    double XOf(double when) const { return (when - from) / msPerPixel; }
};

struct FrameRequest {
    double from = 0;
    double msPerPixel = 1;
    int width = 0;
    std::vector<TimelineLane> lanes;
    std::vector<uint32_t> rateDevices;
    int32_t now = 0; // where notes still held end
    StuckRule stuck;
};

// The frame `request` asks for, from `summary` and the messages it summed up.
TimelineFrame MakeTimelineFrame(const TimelineSummary& summary, const MessageLog& messages, const FrameRequest& request);

// The message of `lane` nearest `when`, no further than `reach` ms from it;
// none when there is none (or, in a stretch of many messages, none was
// found among the first few hundred thousand read).
std::optional<int> MessageNear(const TimelineSummary& summary, const MessageLog& messages, const TimelineLane& lane, double when, double reach);

// Whether message `message` belongs in `lane`.
bool LaneHolds(const TimelineLane& lane, uint32_t device, int channel);
