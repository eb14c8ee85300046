#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "capture/CaptureClock.h"

class CapturedRows;
class LiveState;
class TimelineSummary;
class RowView;
struct ViewFilter;

// What a data list window shows, inspects, filters and saves: rows captured
// from the MIDI inputs as they arrive (MidiMonitor), or rows read from a
// file (StoredCapture). The commands behind the list work on either.
class Capture {
public:
    virtual ~Capture() = default;

    virtual CapturedRows& Rows() = 0;
    // What the list shows of the rows.
    virtual RowView& View() = 0;
    // What each device has told so far: timing and channel state.
    virtual const LiveState& Live() const = 0;
    // What a timeline of it is drawn and counted from.
    virtual const TimelineSummary& Summary() const = 0;
    // Asks for the summary where it is worked out only when wanted (a
    // capture file's, on a thread of its own), and how far that is, in
    // percent: under 100 until it is there (it is empty until then).
    virtual void PrepareSummary() {}
    virtual int SummaryProgress() const { return 100; }
    // The time the timing lines are read at, in the rows' milliseconds.
    virtual int32_t TimeNow() const = 0;
    // When the capture began, to tell each message's time of day; none for a
    // MIDI or SysEx file, whose times are its own.
    virtual std::optional<CaptureClock> Started() const = 0;
    // Whether active sensing is among the rows at all.
    virtual bool ActiveSensingRead() const = 0;
    // Shows the rows through `filter`, active sensing hidden or not.
    virtual void ApplyFilter(const ViewFilter& filter, bool hideActiveSensing) = 0;
    // Each `changed` given hears when the live state (and the summary)
    // changes other than with the rows published (a capture file's, once
    // they are worked out).
    virtual void WhenLiveStateChanges(const std::function<void()>& /*changed*/) {}
};
