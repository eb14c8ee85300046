#include "display/TimelineLanes.h"

#include <algorithm>

#include "capture/CapturedRows.h"
#include "capture/MessageStatistics.h"
#include "decode/ControllerNames.h"

namespace {

constexpr size_t KindIndex(ViewFilter::Kind kind)
{
    return static_cast<size_t>(kind);
}

} // namespace

std::vector<uint8_t> TimelineLanes::CurvesSeen(const MessageStatistics& statistics, uint32_t device, int channel)
{
    std::vector<uint8_t> curves;
    const MessageStatistics::Device* known = statistics.Find(device);
    if (!known || channel < 0 || channel >= ViewFilter::kNoChannel)
        return curves;
    // Channel mode messages (All Notes Off and the like) are marks of no value to draw.
    for (const int controller : statistics.BusiestControllers(device, channel, 128))
        if (!ControllerNames::IsChannelMode(controller))
            curves.push_back(static_cast<uint8_t>(controller));
    const MessageStatistics::Channel& counted = known->channels[static_cast<size_t>(channel)];
    if (counted.kinds[KindIndex(ViewFilter::Kind::PitchBend)].messages > 0)
        curves.push_back(SummaryPyramid::kBendCurve);
    if (counted.kinds[KindIndex(ViewFilter::Kind::ChannelPressure)].messages > 0)
        curves.push_back(SummaryPyramid::kPressureCurve);
    return curves;
}

QString TimelineLanes::CurveName(uint8_t curve)
{
    if (curve == SummaryPyramid::kBendCurve)
        return QStringLiteral("Pitch Bend");
    if (curve == SummaryPyramid::kPressureCurve)
        return QStringLiteral("Channel Pressure");
    const std::string_view name = ControllerNames::Name(curve);
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))).arg(curve);
}

bool TimelineLanes::CurveAsked(uint32_t device, int channel, uint8_t curve) const
{
    const auto found = asked_.find({ device, channel, curve });
    return found != asked_.end() && found->second;
}

void TimelineLanes::AskCurve(uint32_t device, int channel, uint8_t curve, bool shown)
{
    asked_[{ device, channel, curve }] = shown;
}

void TimelineLanes::SetOpened(uint32_t device, bool opened)
{
    if (opened)
        opened_.insert(device);
    else
        opened_.erase(device);
}

void TimelineLanes::Update(const MessageStatistics& statistics, const CapturedRows& rows)
{
    rows_.clear();
    std::vector<uint32_t> devices = statistics.Heard();
    std::sort(devices.begin(), devices.end());
    int top = 0;
    const auto add = [&](LaneRow row) {
        row.top = top;
        top += row.height;
        rows_.push_back(std::move(row));
    };
    for (const uint32_t device : devices) {
        const MessageStatistics::Device& known = *statistics.Find(device);
        const int hue = static_cast<int>(device);
        LaneRow whole;
        whole.lane = { device, TimelineLane::kWholeDevice, {} };
        whole.label = rows.DeviceLabel(device);
        whole.height = kDeviceHeight;
        whole.hue = hue;
        whole.opened = Opened(device);
        whole.pitchLow = 127;
        for (const MessageStatistics::Channel& channel : known.channels) {
            if (channel.lowestNote > channel.highestNote)
                continue;
            whole.pitchLow = std::min<int>(whole.pitchLow, channel.lowestNote);
            whole.pitchHigh = std::max<int>(whole.pitchHigh, channel.highestNote);
        }
        add(whole);
        if (!Opened(device))
            continue;
        for (int number = 0; number <= ViewFilter::kNoChannel; ++number) {
            const MessageStatistics::Channel& channel = known.channels[static_cast<size_t>(number)];
            if (channel.total.messages == 0)
                continue;
            LaneRow row;
            row.lane = { device, number, {} };
            row.hue = hue;
            row.pitchLow = channel.lowestNote;
            row.pitchHigh = channel.highestNote;
            if (number == ViewFilter::kNoChannel) {
                row.label = QStringLiteral("No channel");
                row.height = kNoChannelHeight;
                add(row);
                continue;
            }
            row.label = QStringLiteral("Channel %1").arg(number + 1);
            row.height = kChannelHeight;
            const std::vector<uint8_t> seen = CurvesSeen(statistics, device, number);
            size_t controllers = 0;
            for (const uint8_t curve : seen) {
                const auto asked = asked_.find({ device, number, curve });
                const bool byDefault = curve >= 128 || controllers < kBusiestShown;
                if (curve < 128)
                    ++controllers;
                if (asked != asked_.end() ? asked->second : byDefault)
                    row.lane.curves.push_back(curve);
            }
            add(row);
        }
    }
}

int TimelineLanes::LaneAt(int y) const
{
    const auto after = std::upper_bound(rows_.begin(), rows_.end(), y, [](int wanted, const LaneRow& row) { return wanted < row.top; });
    if (after == rows_.begin())
        return -1;
    const auto found = std::prev(after);
    return y < found->top + found->height ? static_cast<int>(found - rows_.begin()) : -1;
}

int TimelineLanes::LaneOf(uint32_t device, int channel) const
{
    for (size_t k = 0; k < rows_.size(); ++k)
        if (rows_[k].lane.device == device && rows_[k].lane.channel == channel)
            return static_cast<int>(k);
    return -1;
}
