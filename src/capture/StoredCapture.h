#pragma once

#include <QObject>
#include <QString>

#include "capture/Capture.h"
#include "capture/CaptureStore.h"
#include "capture/MessageArchive.h"
#include "capture/ViewFilter.h"

// Messages that arrive no more: what a file held. They are given to its
// stage once, while the capture is made, and published whole; a filter hides
// active sensing in the view, as there is no reading to leave it out of.
// Timing lines are read at the time of the last message.
class StoredCapture : public QObject, public Capture {
    Q_OBJECT
public:
    explicit StoredCapture(QObject* parent = nullptr);

    // While the capture is made: where its messages go.
    MessageStage& Stage() { return store_->Stage(); }
    // Or: the messages of a capture file, in its rows.
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows) { store_->Hold(std::move(archive), rows); }
    // Shows what was given.
    void Publish() { store_->Rows().Publish(); }

    CapturedRows& Rows() override { return store_->Rows(); }
    RowView& View() override { return store_->View(); }
    const LiveState& Live() const override { return store_->Live(); }
    int32_t TimeNow() const override;
    std::optional<CaptureClock> Started() const override { return started_; }
    // A capture file: when it began.
    void SetStarted(const CaptureClock& started) { started_ = started; }
    bool ActiveSensingRead() const override { return true; }
    void ApplyFilter(const ViewFilter& filter, bool hideActiveSensing) override;

private:
    CaptureStore* store_ = nullptr;
    std::optional<CaptureClock> started_;
};
