#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "capture/Message.h"
#include "capture/SecondCounter.h"
#include "decode/TimeCode.h"

// The timing of what one device sends, kept as its messages arrive at a few
// steps a message: its clock's tempo and steadiness, the transport (Start, Stop,
// Continue, Song Position), MIDI Time Code, active sensing, how many messages
// a second it sends and how many were lost.
class DeviceTiming {
public:
    void Observe(const Message& message);

    // The tempo from the span of the last 24 clock intervals (one quarter
    // note); none before 25 clocks came.
    std::optional<double> Bpm() const;
    struct Jitter {
        int intervals = 0; // how many of the last 96 intervals it is over
        double mean = 0;   // ms
        double deviation = 0; // standard deviation, ms
        int shortest = 0;
        int longest = 0;
    };
    std::optional<Jitter> ClockJitter() const;
    // When the last clock came; none before the first.
    std::optional<int32_t> LastClock() const;

    enum class Transport : uint8_t { Unknown, Playing, Continued, Stopped };
    Transport TransportState() const { return transport_; }
    // The song position in MIDI beats (sixteenths): the last Song Position,
    // moved on by the clocks since while playing; none before any.
    std::optional<int> SongPosition() const;
    const std::optional<TimeCode>& LatestTimeCode() const { return quarterFrames_.Latest(); }

    // Active sensing: lost once 300 ms pass with no message after one came.
    bool ActiveSensingLost(int32_t now) const { return lastActiveSensing_ && now - lastMessage_ > kActiveSensingTimeoutMs; }
    static constexpr int32_t kActiveSensingTimeoutMs = 300;

    // Messages in the last whole second before `now`.
    int MessagesPerSecond(int32_t now) const;
    int64_t Losses() const { return losses_; }

    // The next time after `now` at which Text would read differently with no
    // new row (active sensing lost, a clock or time code stopped, a second
    // over); none while nothing is going on.
    std::optional<int32_t> NextChange(int32_t now) const;

    // The whole line the Timing part shows for the device: "clock 120.0 BPM, …".
    QString Text(int32_t now, bool activeSensingRead) const;

private:
    static constexpr size_t kClockTimes = 97; // 96 intervals
    std::array<int32_t, kClockTimes> clockTimes_ {};
    uint64_t clocks_ = 0;
    Transport transport_ = Transport::Unknown;
    int songPosition_ = -1;
    uint64_t clocksAtPosition_ = 0;
    QuarterFrameAssembler quarterFrames_;
    std::optional<int32_t> lastQuarterFrame_;
    std::optional<int32_t> lastActiveSensing_;
    int32_t lastMessage_ = 0;
    int64_t losses_ = 0;
    SecondCounter perSecond_; // messages, by the second of the program's clock
};
