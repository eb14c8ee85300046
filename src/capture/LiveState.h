#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/DeviceTiming.h"
#include "capture/Message.h"
#include "decode/ChannelState.h"
#include "decode/ParameterSelection.h"

class CapturedRows;

// What every device has told the program so far, kept as each message
// arrives (shown or not): its timing, the state of its 16 channels, and, for
// each channel, at which message its parameter selection (RPN/NRPN) changed,
// so the parameter in effect at any message is found with one binary search.
// Devices are known by their interned names. A sink of the message stage.
class LiveState : public MessageSink {
public:
    // `id` is the message's number in the capture.
    void Take(int id, const Message& message) override;
    void Grow(int, std::span<const uint8_t>, SysExEnd) override { }
    void Clear() override;

    struct Device {
        DeviceTiming timing;
        std::array<ChannelState, 16> channels;
        // Per channel: the messages where the selection changed, and what it became.
        struct SelectionMark {
            int message;
            ParameterSelection selection;
        };
        std::array<std::vector<SelectionMark>, 16> selectionMarks;
    };
    // None for a device that sent nothing since the last Clear.
    const Device* Find(uint32_t device) const;

    // The parameter selection of a device's channel just before message `id`.
    ParameterSelection SelectionBefore(uint32_t device, int channel, int id) const;

    // The Timing part: a line per device ("Keys: clock 120.0 BPM, …").
    QStringList TimingLines(const CapturedRows& rows, int32_t now, bool activeSensingRead) const;
    // The soonest NextChange of any device.
    std::optional<int32_t> NextChange(int32_t now) const;
    // The Channels part: a line per channel that received something.
    QStringList ChannelLines(const CapturedRows& rows) const;

private:
    Device& Of(uint32_t device);

    std::vector<std::unique_ptr<Device>> devices_; // by interned name
    std::vector<uint32_t> heard_;
};
