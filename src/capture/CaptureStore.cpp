#include "capture/CaptureStore.h"

CaptureStore::CaptureStore(QObject* parent)
    : QObject(parent)
    , rows_(new CapturedRows(this))
    , view_(new RowView(*rows_, this))
{
    stage_.Connect(live_);
    stage_.Connect(*rows_);
}
