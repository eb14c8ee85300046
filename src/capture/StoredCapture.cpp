#include "capture/StoredCapture.h"

StoredCapture::StoredCapture(QObject* parent)
    : QObject(parent)
    , store_(new CaptureStore(this))
{
}

StoredCapture::~StoredCapture()
{
    stop_ = true;
    if (working_.joinable())
        working_.join();
}

void StoredCapture::Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows, std::unique_ptr<const MessageArchive> reader)
{
    store_->Hold(std::move(archive), rows);
    if (!reader)
        return;
    toWork_ = reader->Count();
    working_ = std::thread([this, reader = std::move(reader)] {
        auto live = std::make_unique<LiveState>();
        auto summary = std::make_unique<TimelineSummary>();
        constexpr int kBatch = 1 << 16;
        for (int from = 0; from < reader->Count(); from += kBatch) {
            if (stop_)
                return;
            ForEachArchived(*reader, from, std::min(reader->Count(), from + kBatch), [&](int id, const Message& message) {
                live->Take(id, message);
                summary->Take(id, message);
            });
            worked_ = std::min(reader->Count(), from + kBatch);
        }
        summary->Flush();
        made_ = std::move(live);
        madeSummary_ = std::move(summary);
        // Taken in on the window's thread; never run once this capture is gone.
        QMetaObject::invokeMethod(this, &StoredCapture::TakeLiveState, Qt::QueuedConnection);
    });
}

void StoredCapture::TakeLiveState()
{
    if (!working_.joinable())
        return;
    working_.join();
    store_->SetLive(std::move(*made_));
    store_->SetSummary(std::move(*madeSummary_));
    made_.reset();
    madeSummary_.reset();
    for (const std::function<void()>& changed : liveChanged_)
        changed();
}

int StoredCapture::SummaryProgress() const
{
    if (LiveStateReady() || toWork_ == 0)
        return 100;
    return std::min(99, static_cast<int>(int64_t { worked_ } * 100 / toWork_));
}

void StoredCapture::WaitForLiveState()
{
    TakeLiveState(); // joins the thread: it waits for it
}

int32_t StoredCapture::TimeNow() const
{
    const MessageLog& messages = store_->Rows().Messages();
    return messages.Count() > 0 ? messages.When(messages.Count() - 1) : 0;
}

void StoredCapture::ApplyFilter(const ViewFilter& filter, bool hideActiveSensing)
{
    store_->View().SetFilter(filter.WithActiveSensingHidden(hideActiveSensing));
}
