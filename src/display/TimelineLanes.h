#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "capture/TimelineFrame.h"

class CapturedRows;
class MessageStatistics;

// One lane as a timeline lays it out.
struct LaneRow {
    TimelineLane lane;
    QString label;
    int top = 0; // from the top of the lanes
    int height = 0;
    // The notes it spans (low > high: none), and its device's colour (an index).
    int pitchLow = 1;
    int pitchHigh = 0;
    int hue = 0;
    bool opened = false; // a device's lane, its channels laid out below it
    bool DeviceLane() const { return lane.channel == TimelineLane::kWholeDevice; }
};

// Which lanes a timeline shows: a lane for each device heard (in the order
// they were interned), opened on request into a lane for each of its
// channels and one for its messages on no channel. A device's lane draws its
// notes, marks and clock; a channel's also its two busiest controllers,
// pitch bend and channel pressure where they came, and any other controller
// asked for.
class TimelineLanes {
public:
    static constexpr int kDeviceHeight = 96;
    static constexpr int kChannelHeight = 64;
    static constexpr int kNoChannelHeight = 34;
    static constexpr size_t kBusiestShown = 2;

    // Lays the lanes out for what `statistics` counted.
    void Update(const MessageStatistics& statistics, const CapturedRows& rows);
    const std::vector<LaneRow>& Rows() const { return rows_; }
    int Height() const { return rows_.empty() ? 0 : rows_.back().top + rows_.back().height; }
    // The lane at `y` (from the top of the lanes), -1 for none.
    int LaneAt(int y) const;
    // The lane of a device's `channel` (or its own lane), -1 when not laid out.
    int LaneOf(uint32_t device, int channel) const;

    bool Opened(uint32_t device) const { return opened_.contains(device); }
    void SetOpened(uint32_t device, bool opened);
    // A curve asked for (or taken away) on a device's channel lane.
    bool CurveAsked(uint32_t device, int channel, uint8_t curve) const;
    void AskCurve(uint32_t device, int channel, uint8_t curve, bool shown);
    // The curves a channel lane could draw: every controller set on it, pitch bend, pressure.
    static std::vector<uint8_t> CurvesSeen(const MessageStatistics& statistics, uint32_t device, int channel);
    // "Channel Volume (7)", "Pitch Bend", "Channel Pressure".
    static QString CurveName(uint8_t curve);

private:
    std::vector<LaneRow> rows_;
    std::set<uint32_t> opened_;
    std::map<std::tuple<uint32_t, int, uint8_t>, bool> asked_; // shown or taken away
};
