#pragma once

#include <QObject>

#include "capture/CapturedRows.h"
#include "capture/LiveState.h"
#include "capture/MessageStage.h"
#include "capture/RowView.h"
#include "capture/TimelineSummary.h"

// What a capture keeps of the messages its decoders give, wired here, in one
// place: the stage hands each message to each device's live state (timing
// and channels), to the timeline's summary and to the rows (the list's index
// over the messages), and the view shows the rows through the filter.
class CaptureStore : public QObject {
    Q_OBJECT
public:
    explicit CaptureStore(QObject* parent = nullptr);

    MessageStage& Stage() { return stage_; }
    CapturedRows& Rows() { return *rows_; }
    const CapturedRows& Rows() const { return *rows_; }
    const LiveState& Live() const { return live_; }
    const TimelineSummary& Summary() const { return summary_; }
    RowView& View() { return *view_; }
    // Empties every sink: the live state and the summary first, so that whoever hears the rows cleared finds them cleared too.
    void Clear() { stage_.Clear(); }
    // The end of a burst: the summary brought up to date, the rows
    // published (after it: whoever hears them finds it so), a capture file written to.
    void Publish() { stage_.Flush(); }
    // Where the capture is written as it arrives (a capture file's writer),
    // after the rows; none: no longer written.
    void Record(MessageSink* file);
    // Holds the messages of `archive` (a capture opened from a file) in
    // `rows`, where there were none. Their live state is made apart (see SetLive).
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows);
    // The live state of the messages held, made from them elsewhere.
    void SetLive(LiveState&& live) { live_ = std::move(live); }
    // The same for the summary.
    void SetSummary(TimelineSummary&& summary) { summary_ = std::move(summary); }

private:
    MessageStage stage_;
    LiveState live_;
    TimelineSummary summary_;
    CapturedRows* rows_ = nullptr;
    RowView* view_ = nullptr;
    MessageSink* file_ = nullptr;
};
