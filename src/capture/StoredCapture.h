#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "capture/ArchiveWork.h"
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
    // Another reader of the messages held, with a file handle of its own, for another thread.
    using Readers = std::function<std::unique_ptr<const MessageArchive>()>;

    explicit StoredCapture(QObject* parent = nullptr);
    ~StoredCapture() override;

    // While the capture is made: where its messages go.
    MessageStage& Stage() { return store_->Stage(); }
    // Or: the messages of a capture file, in its rows. Their live state is
    // worked out from another reader (`readers`: the same messages, read
    // apart) on a thread of its own, as a long capture may take seconds:
    // until it is there, the live state is empty. The timeline's summary is
    // worked out the same way once a timeline asks for it (PrepareSummary).
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows, Readers readers);
    // Whether the live state is all there.
    bool LiveStateReady() const { return !liveWork_.Working(); }
    // Waits for it (tests), and for the summary where it is being worked out.
    void WaitForLiveState();
    // Shows what was given.
    void Publish() { store_->Publish(); }

    CapturedRows& Rows() override { return store_->Rows(); }
    RowView& View() override { return store_->View(); }
    const LiveState& Live() const override { return store_->Live(); }
    const TimelineSummary& Summary() const override { return store_->Summary(); }
    void PrepareSummary() override;
    int SummaryProgress() const override;
    int32_t TimeNow() const override;
    std::optional<CaptureClock> Started() const override { return started_; }
    // A capture file: when it began.
    void SetStarted(const CaptureClock& started) { started_ = started; }
    bool ActiveSensingRead() const override { return true; }
    void ApplyFilter(const ViewFilter& filter, bool hideActiveSensing) override;
    void WhenLiveStateChanges(const std::function<void()>& changed) override { liveChanged_.push_back(changed); }

private:
    void TakeLiveState();
    void TakeSummary();
    void SayChanged();

    CaptureStore* store_ = nullptr;
    std::optional<CaptureClock> started_;
    std::vector<std::function<void()>> liveChanged_;
    Readers readers_;            // a capture file's
    bool summaryAsked_ = false;  // its summary's working out begun (or done)
    ArchiveWork<LiveState> liveWork_;
    ArchiveWork<TimelineSummary> summaryWork_;
};
