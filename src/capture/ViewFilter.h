#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>

#include "capture/DataRow.h"

// Which captured rows the data list shows: by device (by name, so that it
// holds for devices unplugged and plugged again), by channel (1..16, or
// none for system messages), by kind as the Event column names them, and
// for Control Change by controller number. Everything is shown unless
// hidden. A SysEx's rows are one kind on no channel, so they show or hide
// together; Buffer Overflow rows hide only by their own kind.
struct ViewFilter {
    enum class Kind : uint8_t {
        NoteOn,
        NoteOff,
        PolyPressure,
        ControlChange,
        ProgramChange,
        ChannelPressure,
        PitchBend,
        SysEx,
        SystemCommon,
        TimingClock,
        ActiveSensing,
        OtherRealTime,
        BufferOverflow,
        Sent, // what the program sent, of any kind
    };
    static constexpr int kKinds = 14;
    static constexpr int kNoChannel = 16;

    uint32_t hiddenKinds = 0;    // bit per Kind
    uint32_t hiddenChannels = 0; // bits 0..15: channels 1..16; bit 16: no channel
    std::bitset<128> hiddenControllers;
    QStringList hiddenDevices;

    static Kind KindOf(const DataRow& row);
    // 0..15, or kNoChannel.
    static int ChannelOf(const DataRow& row);
    // "Note On" … "Buffer Overflow": the kinds as the list and the filter name them.
    static QString KindName(Kind kind);

    bool KindHidden(Kind kind) const { return (hiddenKinds >> static_cast<int>(kind) & 1U) != 0; }
    void SetKindHidden(Kind kind, bool hidden);
    bool ChannelHidden(int channel) const { return (hiddenChannels >> channel & 1U) != 0; }
    void SetChannelHidden(int channel, bool hidden);
    bool ShowsEverything() const { return hiddenKinds == 0 && hiddenChannels == 0 && hiddenControllers.none() && hiddenDevices.isEmpty(); }
    // This filter, active sensing hidden too when `hideActiveSensing`: for a
    // view that hides what was read, where there is no reading to leave it out of.
    ViewFilter WithActiveSensingHidden(bool hideActiveSensing) const
    {
        ViewFilter shown = *this;
        if (hideActiveSensing)
            shown.SetKindHidden(Kind::ActiveSensing, true);
        return shown;
    }

    // `deviceHidden` says whether the row's device is hidden (resolved from the names by whoever keeps them).
    bool Shows(const DataRow& row, bool deviceHidden) const
    {
        const Kind kind = KindOf(row);
        if (KindHidden(kind) || (row.sent && KindHidden(Kind::Sent)))
            return false;
        if (kind == Kind::BufferOverflow)
            return true;
        if (deviceHidden || ChannelHidden(ChannelOf(row)))
            return false;
        return kind != Kind::ControlChange || !hiddenControllers.test(row.data1 & 0x7F);
    }

    bool operator==(const ViewFilter&) const = default;
};
