#include "capture/StoredCapture.h"

StoredCapture::StoredCapture(QObject* parent)
    : QObject(parent)
    , store_(new CaptureStore(this))
{
}

int32_t StoredCapture::TimeNow() const
{
    const MessageLog& messages = store_->Rows().Messages();
    return messages.Count() > 0 ? messages.When(messages.Count() - 1) : 0;
}

void StoredCapture::ApplyFilter(const ViewFilter& filter, bool hideActiveSensing)
{
    ViewFilter shown = filter;
    if (hideActiveSensing)
        shown.SetKindHidden(ViewFilter::Kind::ActiveSensing, true);
    store_->View().SetFilter(shown);
}
