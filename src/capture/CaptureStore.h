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

private:
    MessageStage stage_;
    LiveState live_;
    CapturedRows* rows_ = nullptr;
    RowView* view_ = nullptr;
};
