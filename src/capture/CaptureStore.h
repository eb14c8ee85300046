#pragma once

#include <QObject>

#include "capture/CapturedRows.h"
#include "capture/LiveState.h"
#include "capture/MessageStage.h"
#include "capture/RowView.h"

// What a capture keeps of the messages its decoders give, wired here, in one
// place: the stage hands each message to each device's live state (timing
// and channels) and to the rows (the list's index over the messages), and
// the view shows the rows through the filter.
class CaptureStore : public QObject {
    Q_OBJECT
public:
    explicit CaptureStore(QObject* parent = nullptr);

    MessageStage& Stage() { return stage_; }
    CapturedRows& Rows() { return *rows_; }
    const CapturedRows& Rows() const { return *rows_; }
    const LiveState& Live() const { return live_; }
    RowView& View() { return *view_; }
    // Empties every sink: the live state first, so that whoever hears the rows cleared finds it cleared too.
    void Clear() { stage_.Clear(); }
    // The end of a burst: the rows are published, a capture file written to.
    void Publish() { stage_.Flush(); }
    // Where the capture is written as it arrives (a capture file's writer),
    // after the rows; none: no longer written.
    void Record(MessageSink* file);
    // Holds the messages of `archive` (a capture opened from a file) in
    // `rows`, where there were none. Their live state is made apart (see SetLive).
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows);
    // The live state of the messages held, made from them elsewhere.
    void SetLive(LiveState&& live) { live_ = std::move(live); }

private:
    MessageStage stage_;
    LiveState live_;
    CapturedRows* rows_ = nullptr;
    RowView* view_ = nullptr;
    MessageSink* file_ = nullptr;
};
