#include "capture/StoredCapture.h"

StoredCapture::StoredCapture(QObject* parent)
    : QObject(parent)
    , store_(new CaptureStore(this))
{
}

StoredCapture::~StoredCapture() = default;

void StoredCapture::Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows, Readers readers)
{
    store_->Hold(std::move(archive), rows);
    readers_ = std::move(readers);
    if (!readers_)
        return;
    if (std::unique_ptr<const MessageArchive> reader = readers_())
        liveWork_.Start(std::move(reader), this, [this] { TakeLiveState(); });
}

void StoredCapture::PrepareSummary()
{
    if (summaryAsked_ || !readers_)
        return;
    summaryAsked_ = true;
    if (std::unique_ptr<const MessageArchive> reader = readers_())
        summaryWork_.Start(std::move(reader), this, [this] { TakeSummary(); });
}

void StoredCapture::TakeLiveState()
{
    if (!liveWork_.Working())
        return;
    if (std::unique_ptr<LiveState> live = liveWork_.Finish())
        store_->SetLive(std::move(*live));
    SayChanged();
}

void StoredCapture::TakeSummary()
{
    if (!summaryWork_.Working())
        return;
    if (std::unique_ptr<TimelineSummary> summary = summaryWork_.Finish())
        store_->SetSummary(std::move(*summary));
    SayChanged();
}

void StoredCapture::SayChanged()
{
    for (const std::function<void()>& changed : liveChanged_)
        changed();
}

int StoredCapture::SummaryProgress() const
{
    if (!readers_)
        return 100;
    if (!summaryAsked_)
        return 0;
    return summaryWork_.Working() ? std::min(99, summaryWork_.Percent()) : 100;
}

void StoredCapture::WaitForLiveState()
{
    TakeLiveState(); // joins the threads: it waits for them
    TakeSummary();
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
