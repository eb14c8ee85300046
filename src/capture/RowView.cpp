#include "capture/RowView.h"

#include <algorithm>
#include <utility>

RowView::RowView(CapturedRows& rows, QObject* parent)
    : QObject(parent)
    , rows_(rows)
    , seen_(rows.PublishedCount()) // a view made later shows what was published before it
{
    connect(&rows, &CapturedRows::Published, this, &RowView::TakePublished);
    connect(&rows, &CapturedRows::AboutToClear, this, &RowView::AboutToReset);
    connect(&rows, &CapturedRows::Cleared, this, [this] {
        shown_.Clear();
        seen_ = 0;
        scrollTarget_ = -1;
        lastScrollTarget_ = -1;
        ++generation_;
        emit Reset();
    });
}

void RowView::SetFilter(const ViewFilter& filter)
{
    if (filter == filter_)
        return;
    emit AboutToReset();
    filter_ = filter;
    filtering_ = !filter.ShowsEverything();
    ResolveDevices();
    shown_.Clear();
    if (filtering_) {
        shown_.Reserve(seen_);
        rows_.ForEachRow(0, seen_, [this](int, const DataRow& row) { shown_.Push(Shows(row)); });
    }
    scrollTarget_ = -1;
    lastScrollTarget_ = -1;
    ++generation_;
    emit Reset();
}

void RowView::ResolveDevices()
{
    deviceHidden_.assign(static_cast<size_t>(rows_.DeviceCount()), false);
    for (const QString& name : filter_.hiddenDevices) {
        if (const auto device = rows_.FindDevice(name))
            deviceHidden_[*device] = true;
    }
}

bool RowView::Shows(const DataRow& row) const
{
    return filter_.Shows(row, row.device < deviceHidden_.size() && deviceHidden_[row.device]);
}

void RowView::TakePublished(int capturedCount)
{
    if (filtering_ && static_cast<size_t>(rows_.DeviceCount()) != deviceHidden_.size())
        ResolveDevices(); // a device heard for the first time may be one hidden by name
    if (!filtering_) {
        // Every row shows: the last that asks to be scrolled to is looked for from the end.
        for (int row = capturedCount - 1; row >= seen_; --row) {
            if (ScrollsIntoView(rows_.Row(row))) {
                scrollTarget_ = row;
                break;
            }
        }
    }
    if (filtering_) {
        rows_.ForEachRow(seen_, capturedCount, [this](int, const DataRow& captured) {
            const bool shows = Shows(captured);
            shown_.Push(shows);
            if (shows && ScrollsIntoView(captured))
                scrollTarget_ = shown_.Count() - 1;
        });
    }
    seen_ = std::max(seen_, capturedCount);
    if (scrollTarget_ >= 0)
        lastScrollTarget_ = scrollTarget_;
    emit Published(Count());
}

std::optional<int> RowView::ViewRowOf(int captured) const
{
    if (captured < 0 || captured >= seen_)
        return std::nullopt;
    if (!filtering_)
        return captured;
    return shown_.ViewRowOf(captured);
}

int RowView::TakeScrollTarget()
{
    return std::exchange(scrollTarget_, -1);
}
