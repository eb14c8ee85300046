#pragma once

#include <QObject>

#include "capture/Capture.h"
#include "capture/RowView.h"

// Another look at a live capture: the same rows, live state and clock, seen
// through a filter of its own, for a second list of the capture (a list
// window beside the program's). Its filter hides active sensing in its view
// only: whether active sensing is read at all stays the capture's, and a
// filter is applied again when that changes.
class LiveCaptureView : public QObject, public Capture {
    Q_OBJECT
public:
    explicit LiveCaptureView(Capture& live, QObject* parent = nullptr);

    CapturedRows& Rows() override { return live_.Rows(); }
    RowView& View() override { return view_; }
    const LiveState& Live() const override { return live_.Live(); }
    const TimelineSummary& Summary() const override { return live_.Summary(); }
    int32_t TimeNow() const override { return live_.TimeNow(); }
    std::optional<CaptureClock> Started() const override { return live_.Started(); }
    bool ActiveSensingRead() const override { return live_.ActiveSensingRead(); }
    void ApplyFilter(const ViewFilter& filter, bool hideActiveSensing) override;

private:
    Capture& live_;
    RowView view_;
};
