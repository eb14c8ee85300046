#include "capture/LiveState.h"

#include <algorithm>

#include "capture/CapturedRows.h"
#include "decode/ControllerNames.h"
#include "decode/MessageNames.h"
#include "decode/RegisteredParameters.h"

namespace {

QString ChannelText(const ChannelState& channel)
{
    QStringList parts;
    if (channel.HeldCount() > 0) {
        QStringList notes;
        for (int note = 0; note < 128; ++note) {
            if (const int velocity = channel.HeldVelocity(note))
                notes << QStringLiteral("%1 velocity %2").arg(QString::fromStdString(MessageNames::NoteText(note))).arg(velocity);
        }
        parts << QStringLiteral("notes held: ") + notes.join(QStringLiteral(", "));
    }
    if (channel.Program() != ChannelState::kNotSeen)
        parts << QStringLiteral("program %1").arg(channel.Program());
    if (channel.BendSeen())
        parts << QStringLiteral("pitch bend %1%2").arg(channel.Bend() > 0 ? QStringLiteral("+") : QString()).arg(channel.Bend());
    if (channel.Pressure() != ChannelState::kNotSeen)
        parts << QStringLiteral("channel pressure %1").arg(channel.Pressure());
    for (int controller = 0; controller < 120; ++controller) {
        const int value = channel.Controller(controller);
        if (value == ChannelState::kNotSeen)
            continue;
        QString text = QStringLiteral("%1 %2").arg(QString::fromLatin1(ControllerNames::Name(controller))).arg(value);
        const int fourteen = channel.FourteenBit(controller);
        if (fourteen != ChannelState::kNotSeen && channel.Controller(controller + 32) != ChannelState::kNotSeen)
            text += QStringLiteral(" (14-bit %1)").arg(fourteen);
        parts << text;
    }
    for (const ChannelState::ParameterValue& set : channel.Parameters()) {
        const auto& parameter = set.parameter;
        const std::string value = parameter.kind == ParameterSelection::Kind::Registered
            ? RegisteredParameters::ValueText(parameter.Msb(), parameter.Lsb(), set.value, set.lsbSent)
            : std::to_string(set.value);
        parts << QString::fromStdString(ParameterText(parameter) + " = " + value);
    }
    if (channel.Selection().kind != ParameterSelection::Kind::None)
        parts << QString::fromStdString("chosen: " + SelectionText(channel.Selection()));
    return parts.join(QStringLiteral("; "));
}

} // namespace

LiveState::Device& LiveState::Of(uint32_t device)
{
    if (device >= devices_.size())
        devices_.resize(device + 1);
    std::unique_ptr<Device>& slot = devices_[device];
    if (!slot) {
        slot = std::make_unique<Device>();
        heard_.push_back(device);
    }
    return *slot;
}

void LiveState::Take(int id, const Message& message)
{
    if (message.IsSysEx() && !message.HasStart())
        return; // the rest of a SysEx whose start was cleared away
    Device& device = Of(message.device);
    device.timing.Observe(message);
    if (message.kind != MessageKind::Channel || message.bytes.empty())
        return;
    const uint8_t status = message.bytes[0];
    const uint8_t data1 = message.bytes.size() > 1 ? message.bytes[1] : 0;
    const uint8_t data2 = message.bytes.size() > 2 ? message.bytes[2] : 0;
    const int number = status & 0x0F;
    ChannelState& channel = device.channels[static_cast<size_t>(number)];
    if (MessageNames::ChannelMessageOf(status) != MessageNames::ChannelMessage::ControlChange) {
        channel.Apply(status, data1, data2);
        return;
    }
    const ParameterSelection before = channel.Selection();
    channel.Apply(status, data1, data2);
    if (!(channel.Selection() == before))
        device.selectionMarks[static_cast<size_t>(number)].push_back({ id, channel.Selection() });
}

void LiveState::Clear()
{
    devices_.clear();
    heard_.clear();
}

const LiveState::Device* LiveState::Find(uint32_t device) const
{
    return device < devices_.size() ? devices_[device].get() : nullptr;
}

ParameterSelection LiveState::SelectionBefore(uint32_t device, int channel, int id) const
{
    const Device* known = Find(device);
    if (!known || channel < 0 || channel > 15)
        return {};
    const auto& marks = known->selectionMarks[static_cast<size_t>(channel)];
    const auto after = std::lower_bound(marks.begin(), marks.end(), id,
        [](const Device::SelectionMark& mark, int wanted) { return mark.message < wanted; });
    return after == marks.begin() ? ParameterSelection {} : std::prev(after)->selection;
}

QStringList LiveState::TimingLines(const CapturedRows& rows, int32_t now, bool activeSensingRead) const
{
    QStringList lines;
    for (const uint32_t device : heard_)
        lines << rows.DeviceLabel(device) + QStringLiteral(": ") + devices_[device]->timing.Text(now, activeSensingRead);
    return lines;
}

std::optional<int32_t> LiveState::NextChange(int32_t now) const
{
    std::optional<int32_t> next;
    for (const uint32_t device : heard_) {
        const auto change = devices_[device]->timing.NextChange(now);
        if (change && (!next || *change < *next))
            next = change;
    }
    return next;
}

QStringList LiveState::ChannelLines(const CapturedRows& rows) const
{
    QStringList lines;
    for (const uint32_t device : heard_) {
        const Device& known = *devices_[device];
        for (int number = 0; number < 16; ++number) {
            const ChannelState& channel = known.channels[static_cast<size_t>(number)];
            if (!channel.Seen())
                continue;
            const QString text = ChannelText(channel);
            lines << QStringLiteral("%1, channel %2: %3")
                         .arg(rows.DeviceLabel(device))
                         .arg(number + 1)
                         .arg(text.isEmpty() ? QStringLiteral("nothing held or set") : text);
        }
    }
    return lines;
}
