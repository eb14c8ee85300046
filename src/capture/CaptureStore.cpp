#include "capture/CaptureStore.h"

CaptureStore::CaptureStore(QObject* parent)
    : QObject(parent)
    , rows_(new CapturedRows(this))
    , view_(new RowView(*rows_, this))
{
    stage_.Connect(live_);
    stage_.Connect(summary_);
    stage_.Connect(*rows_);
}

void CaptureStore::Record(MessageSink* file)
{
    if (file_)
        stage_.Disconnect(*file_);
    file_ = file;
    if (file_)
        stage_.Connect(*file_);
}

void CaptureStore::Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows)
{
    rows_->Hold(std::move(archive), rows);
}
