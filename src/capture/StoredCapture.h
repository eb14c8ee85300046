#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
    ~StoredCapture() override;

    // While the capture is made: where its messages go.
    MessageStage& Stage() { return store_->Stage(); }
    // Or: the messages of a capture file, in its rows. Their live state and
    // the timeline's summary are worked out from `reader` (the same
    // messages, read apart) on a thread of its own, as a long capture may
    // take seconds: until they are there, both are empty.
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows, std::unique_ptr<const MessageArchive> reader);
    // Whether the live state is all there.
    bool LiveStateReady() const { return !working_.joinable(); }
    // Waits for it (tests).
    void WaitForLiveState();
    // Shows what was given.
    void Publish() { store_->Publish(); }

    CapturedRows& Rows() override { return store_->Rows(); }
    RowView& View() override { return store_->View(); }
    const LiveState& Live() const override { return store_->Live(); }
    const TimelineSummary& Summary() const override { return store_->Summary(); }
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

    CaptureStore* store_ = nullptr;
    std::optional<CaptureClock> started_;
    std::vector<std::function<void()>> liveChanged_;
    // The live state's making.
    std::thread working_;
    std::atomic<bool> stop_ = false;
    std::unique_ptr<LiveState> made_;
    std::unique_ptr<TimelineSummary> madeSummary_;
    std::atomic<int> worked_ = 0; // messages worked out so far
    int toWork_ = 0;
};
