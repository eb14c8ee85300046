#include "capture/RowFinder.h"

#include <charconv>

#include "capture/CapturedRows.h"
#include "capture/RowView.h"

namespace {

bool CarriesOrigin(const DataRow& row)
{
    return row.kind == RowKind::Message || row.kind == RowKind::SysExStart;
}

} // namespace

RowMatcher::RowMatcher(const QString& text, const CapturedRows& rows)
    : text_(text)
    , data1_(256)
    , data2_(256)
{
    const auto has = [this](const QString& cell) { return !cell.isEmpty() && cell.contains(text_, Qt::CaseInsensitive); };
    bool digitsOnly = !text.isEmpty();
    for (const QChar c : text)
        digitsOnly = digitsOnly && (c.isDigit() || c == QLatin1Char('-'));
    if (digitsOnly)
        digits_ = text.toStdString();
    for (int device = 0; device < rows.DeviceCount(); ++device)
        device_.push_back(has(rows.DeviceName(static_cast<uint32_t>(device))));
    // The cells a message's bytes give, worked out once for every status and data byte.
    for (int status = 0; status < 256; ++status) {
        DataRow row { .status = static_cast<uint8_t>(status) };
        event_[static_cast<size_t>(status)] = has(CellText(row, 2, {}));
        channel_[static_cast<size_t>(status)] = has(CellText(row, 3, {}));
        for (int data = 0; data < 256; ++data) {
            row.data1 = row.data2 = static_cast<uint8_t>(data);
            data1_[static_cast<size_t>(status)][static_cast<size_t>(data)] = has(CellText(row, 4, {}));
            data2_[static_cast<size_t>(status)][static_cast<size_t>(data)] = has(CellText(row, 5, {}));
        }
        sysExByte_[static_cast<size_t>(status)] = has(CellText(DataRow { .kind = RowKind::SysExByte, .data1 = static_cast<uint8_t>(status) }, 2, {}));
    }
    sysExStart_ = has(CellText(DataRow { .kind = RowKind::SysExStart }, 2, {}));
    sysExEnd_ = has(CellText(DataRow { .kind = RowKind::SysExEnd }, 2, {}));
    overflow_ = has(CellText(DataRow { .kind = RowKind::Overflow }, 2, {}));
}

bool RowMatcher::Matches(const DataRow& row) const
{
    const bool origin = CarriesOrigin(row);
    if ((origin || row.kind == RowKind::Overflow) && row.device < device_.size() && device_[row.device])
        return true;
    if (origin && !digits_.empty()) {
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, row.when).ptr;
        if (std::string_view(number, static_cast<size_t>(end - number)).find(digits_) != std::string_view::npos)
            return true;
    }
    switch (row.kind) {
    case RowKind::Message:
        return event_[row.status] || channel_[row.status] || data1_[row.status][row.data1] || data2_[row.status][row.data2];
    case RowKind::SysExStart: return sysExStart_;
    case RowKind::SysExByte: return sysExByte_[row.data1];
    case RowKind::SysExEnd: return sysExEnd_;
    case RowKind::Overflow: return overflow_;
    }
    return false;
}

void RowFinder::Find(const QString& text, const RowView& view)
{
    Clear();
    text_ = text;
    if (text.isEmpty())
        return;
    matcher_.emplace(text, view.Rows());
    devices_ = view.Rows().DeviceCount();
    generation_ = view.Generation();
    CatchUp(view);
}

bool RowFinder::CatchUp(const RowView& view)
{
    if (!matcher_)
        return true;
    if (view.Generation() != generation_)
        return false;
    if (view.Rows().DeviceCount() != devices_)
        matcher_.emplace(text_, view.Rows()); // a new device's name may match
    devices_ = view.Rows().DeviceCount();
    const int count = view.Count();
    matches_.Reserve(count);
    view.ForEachShown(matches_.Size(), count, [this](int, const DataRow& row) { matches_.Push(matcher_->Matches(row)); });
    return true;
}

void RowFinder::Clear()
{
    text_.clear();
    matcher_.reset();
    matches_.Clear();
    devices_ = -1;
}

std::optional<int> RowFinder::Next(int row) const
{
    if (const auto next = matches_.NextShown(row + 1))
        return next;
    return matches_.NextShown(0);
}

std::optional<int> RowFinder::Previous(int row) const
{
    if (row > 0) {
        if (const auto previous = matches_.PreviousShown(row - 1))
            return previous;
    }
    return matches_.PreviousShown(matches_.Size() - 1);
}

std::optional<int> RowFinder::Place(int row) const
{
    const auto place = matches_.ViewRowOf(row);
    return place ? std::optional<int>(*place + 1) : std::nullopt;
}
