#include "capture/CapturedRows.h"

#include <algorithm>

uint32_t CapturedRows::InternDevice(DeviceIdentity device)
{
    device.occurrence = std::max(device.occurrence, 1);
    const QString key = KeyOf(device);
    if (const auto found = deviceOfKey_.constFind(key); found != deviceOfKey_.constEnd())
        return *found;
    // A label another device has already (one really named "Twin 2") is not taken twice.
    const QString label = LabelOfDevice(device);
    device.label = label;
    for (int again = 2; deviceOfLabel_.contains(device.label); ++again)
        device.label = label + QStringLiteral(" (%1)").arg(again);
    device.shown = ShownNameOfDevice(device);
    const auto index = static_cast<uint32_t>(devices_.size());
    deviceOfLabel_.insert(device.label, index);
    deviceOfKey_.insert(key, index);
    devices_.push_back(std::move(device));
    return index;
}

QString CapturedRows::KeyOf(const DeviceIdentity& device)
{
    return device.name + QChar(0) + QString::number(std::max(device.occurrence, 1)) + (device.output ? QStringLiteral("o") : QString());
}

std::optional<uint32_t> CapturedRows::IndexOf(const DeviceIdentity& device) const
{
    const auto found = deviceOfKey_.constFind(KeyOf(device));
    return found == deviceOfKey_.constEnd() ? std::nullopt : std::optional<uint32_t>(*found);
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

void CapturedRows::Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows)
{
    messages_.Attach(std::move(archive));
    rows_ = rows;
}

void CapturedRows::Publish()
{
    if (Count() == published_)
        return;
    published_ = Count();
    emit Published(published_);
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
