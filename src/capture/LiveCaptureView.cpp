#include "capture/LiveCaptureView.h"

LiveCaptureView::LiveCaptureView(Capture& live, QObject* parent)
    : QObject(parent)
    , live_(live)
    , view_(live.Rows())
{
}

void LiveCaptureView::ApplyFilter(const ViewFilter& filter, bool hideActiveSensing)
{
    // Where the capture does not read it, there is none to hide: the view
    // shows everything, as the capture's own list does then.
    view_.SetFilter(filter.WithActiveSensingHidden(hideActiveSensing && live_.ActiveSensingRead()));
}
