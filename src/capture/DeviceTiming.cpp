#include "capture/DeviceTiming.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "decode/MessageNames.h"

namespace {

constexpr int kClocksPerQuarter = 24;
constexpr int kClocksPerMidiBeat = 6; // a MIDI beat is a sixteenth note
constexpr int32_t kStillRunningMs = 1000; // a clock or time code quiet this long has stopped

QString Decimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString PositionText(int beats)
{
    return QStringLiteral("bar %1 beat %2 sixteenth %3").arg(beats / 16 + 1).arg(beats % 16 / 4 + 1).arg(beats % 4 + 1);
}

} // namespace

void DeviceTiming::Observe(const Message& message)
{
    if (message.kind == MessageKind::Loss) {
        ++losses_;
        return;
    }
    if (message.bytes.empty())
        return;
    lastMessage_ = message.when;
    perSecond_.Count(message.when);
    const uint8_t status = message.bytes[0];
    const uint8_t data1 = message.bytes.size() > 1 ? message.bytes[1] : 0;
    const uint8_t data2 = message.bytes.size() > 2 ? message.bytes[2] : 0;
    const int32_t when = message.when;
    if (message.kind != MessageKind::RealTime && message.kind != MessageKind::SystemCommon)
        return;
    switch (status) {
    case 0xF8:
        clockTimes_[clocks_ % kClockTimes] = when;
        ++clocks_;
        break;
    case 0xFA:
        transport_ = Transport::Playing;
        songPosition_ = 0;
        clocksAtPosition_ = clocks_;
        break;
    case 0xFB:
        // Clocks sent while stopped do not move the song on.
        transport_ = Transport::Continued;
        clocksAtPosition_ = clocks_;
        break;
    case 0xFC:
        if (const auto reached = SongPosition())
            songPosition_ = *reached;
        clocksAtPosition_ = clocks_;
        transport_ = Transport::Stopped;
        break;
    case 0xF2:
        songPosition_ = data2 << 7 | data1;
        clocksAtPosition_ = clocks_;
        break;
    case 0xF1:
        quarterFrames_.Add(data1);
        lastQuarterFrame_ = when;
        break;
    case 0xFE: lastActiveSensing_ = when; break;
    default: break;
    }
}

std::optional<double> DeviceTiming::Bpm() const
{
    if (clocks_ <= kClocksPerQuarter)
        return std::nullopt;
    const int32_t last = clockTimes_[(clocks_ - 1) % kClockTimes];
    const int32_t first = clockTimes_[(clocks_ - 1 - kClocksPerQuarter) % kClockTimes];
    if (last <= first)
        return std::nullopt;
    return 60000.0 / (last - first);
}

std::optional<DeviceTiming::Jitter> DeviceTiming::ClockJitter() const
{
    const uint64_t times = std::min<uint64_t>(clocks_, kClockTimes);
    if (times < 3)
        return std::nullopt;
    Jitter jitter;
    jitter.intervals = static_cast<int>(times - 1);
    jitter.shortest = INT32_MAX;
    jitter.longest = INT32_MIN;
    double sum = 0;
    double squares = 0;
    for (uint64_t k = clocks_ - times + 1; k < clocks_; ++k) {
        const int interval = clockTimes_[k % kClockTimes] - clockTimes_[(k - 1) % kClockTimes];
        sum += interval;
        squares += double(interval) * interval;
        jitter.shortest = std::min(jitter.shortest, interval);
        jitter.longest = std::max(jitter.longest, interval);
    }
    jitter.mean = sum / jitter.intervals;
    jitter.deviation = std::sqrt(std::max(0.0, squares / jitter.intervals - jitter.mean * jitter.mean));
    return jitter;
}

std::optional<int32_t> DeviceTiming::LastClock() const
{
    if (clocks_ == 0)
        return std::nullopt;
    return clockTimes_[(clocks_ - 1) % kClockTimes];
}

std::optional<int> DeviceTiming::SongPosition() const
{
    if (songPosition_ < 0)
        return std::nullopt;
    const bool moving = transport_ == Transport::Playing || transport_ == Transport::Continued;
    const auto since = moving ? static_cast<int>((clocks_ - clocksAtPosition_) / kClocksPerMidiBeat) : 0;
    return songPosition_ + since;
}

int DeviceTiming::MessagesPerSecond(int32_t now) const
{
    return perSecond_.LastWholeSecond(now);
}

std::optional<int32_t> DeviceTiming::NextChange(int32_t now) const
{
    std::optional<int32_t> next;
    const auto consider = [&](int32_t when) {
        if (when > now && (!next || when < *next))
            next = when;
    };
    if (lastActiveSensing_ && !ActiveSensingLost(now))
        consider(lastMessage_ + kActiveSensingTimeoutMs + 1);
    if (const auto clock = LastClock())
        consider(*clock + kStillRunningMs + 1);
    if (lastQuarterFrame_)
        consider(*lastQuarterFrame_ + kStillRunningMs + 1);
    if (MessagesPerSecond(now) != 0 || now / 1000 <= perSecond_.Second())
        consider((now / 1000 + 1) * 1000);
    return next;
}

QString DeviceTiming::Text(int32_t now, bool activeSensingRead) const
{
    QStringList parts;
    if (const auto last = LastClock()) {
        QString clock = QStringLiteral("clock ");
        const auto bpm = Bpm();
        clock += bpm ? Decimal(*bpm) + QStringLiteral(" BPM") : QStringLiteral("(tempo after 25 clocks)");
        if (const auto jitter = ClockJitter())
            clock += QStringLiteral(", jitter %1 ms (intervals %2 to %3 ms over the last %4)")
                         .arg(QString::number(jitter->deviation, 'f', 2))
                         .arg(jitter->shortest)
                         .arg(jitter->longest)
                         .arg(jitter->intervals);
        if (now - *last > kStillRunningMs)
            clock += QStringLiteral(", clock stopped");
        parts << clock;
    } else {
        parts << QStringLiteral("no clock");
    }
    switch (transport_) {
    case Transport::Playing: parts << QStringLiteral("transport playing (Start)"); break;
    case Transport::Continued: parts << QStringLiteral("transport playing (Continue)"); break;
    case Transport::Stopped: parts << QStringLiteral("transport stopped"); break;
    case Transport::Unknown: break;
    }
    if (const auto position = SongPosition())
        parts << QStringLiteral("song position %1 (%2)").arg(*position).arg(PositionText(*position));
    if (const auto& time = LatestTimeCode()) {
        const bool running = lastQuarterFrame_ && now - *lastQuarterFrame_ <= kStillRunningMs;
        parts << QStringLiteral("MTC %1%2").arg(QString::fromStdString(time->Text()), running ? QString() : QStringLiteral(", stopped"));
    }
    if (!activeSensingRead)
        parts << QStringLiteral("active sensing not read (Hide Active Sensing)");
    else if (lastActiveSensing_)
        parts << (ActiveSensingLost(now) ? QStringLiteral("active sensing lost (nothing for 300 ms)") : QStringLiteral("active sensing seen"));
    else
        parts << QStringLiteral("no active sensing");
    parts << QStringLiteral("%1 messages/s").arg(MessagesPerSecond(now));
    parts << QStringLiteral("%1 buffer overflows (messages lost)").arg(losses_);
    return parts.join(QStringLiteral(", "));
}
