#include "capture/CapturedRows.h"

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

} // namespace

uint32_t CapturedRows::InternDevice(const QString& name)
{
    const auto found = deviceIndex_.constFind(name);
    if (found != deviceIndex_.constEnd())
        return *found;
    const auto index = static_cast<uint32_t>(deviceNames_.size());
    deviceNames_.append(name);
    deviceIndex_.insert(name, index);
    return index;
}

void CapturedRows::Take(int id, const Message& message)
{
    Q_ASSERT(id == messages_.Count());
    messages_.Add(message);
    if (message.IsSysEx())
        rows_.AddParts(id, 0, static_cast<int>(message.bytes.size()));
    else
        rows_.AddMessage(id);
}

void CapturedRows::Grow(int id, std::span<const uint8_t> bytes, SysExEnd end)
{
    const auto before = static_cast<int>(messages_.At(id).bytes.size());
    messages_.Grow(id, bytes, end);
    rows_.AddParts(id, before, static_cast<int>(messages_.At(id).bytes.size()) - before);
}

int CapturedRows::Append(const Message& message)
{
    const int first = Count();
    Take(messages_.Count(), message);
    return first;
}

void CapturedRows::Publish()
{
    if (Count() == published_)
        return;
    published_ = Count();
    emit Published(published_);
}

DataRow CapturedRows::Row(int row) const
{
    const RowIndex::Place place = rows_.At(row);
    const Message message = messages_.At(place.message);
    DataRow shown { message.when, message.device, RowKind::Message, 0, 0, 0, place.message };
    if (message.kind == MessageKind::Loss) {
        shown.kind = RowKind::Overflow;
        shown.data1 = static_cast<uint8_t>(message.cause);
        return shown;
    }
    const std::span<const uint8_t> bytes = message.bytes;
    if (!place.isPart) {
        // A message row shows its first three bytes as status and data.
        shown.status = bytes.empty() ? 0 : bytes[0];
        shown.data1 = bytes.size() > 1 ? bytes[1] : 0;
        shown.data2 = bytes.size() > 2 ? bytes[2] : 0;
        return shown;
    }
    const uint8_t byte = bytes[static_cast<size_t>(place.part)];
    if (place.part == 0 && byte == kSysExStart) {
        shown.kind = RowKind::SysExStart;
        shown.status = byte;
    } else if (byte == kSysExEnd) {
        shown.kind = RowKind::SysExEnd;
    } else {
        shown.kind = RowKind::SysExByte;
        shown.data1 = byte;
    }
    return shown;
}

QString CapturedRows::Text(int row, int column) const
{
    const DataRow shown = Row(row);
    return CellText(shown, column, DeviceName(shown.device));
}

void CapturedRows::Clear()
{
    emit AboutToClear();
    messages_.Clear();
    rows_.Clear();
    published_ = 0;
    emit Cleared();
}
