#include "capture/ViewFilter.h"

#include "decode/MessageNames.h"

ViewFilter::Kind ViewFilter::KindOf(const DataRow& row)
{
    switch (row.kind) {
    case RowKind::SysExStart:
    case RowKind::SysExByte:
    case RowKind::SysExEnd: return Kind::SysEx;
    case RowKind::Overflow: return Kind::BufferOverflow;
    case RowKind::Message: break;
    }
    using Channel = MessageNames::ChannelMessage;
    if (const auto type = MessageNames::ChannelMessageOf(row.status)) {
        switch (*type) {
        case Channel::NoteOff: return Kind::NoteOff;
        case Channel::NoteOn: return Kind::NoteOn;
        case Channel::PolyPressure: return Kind::PolyPressure;
        case Channel::ControlChange: return Kind::ControlChange;
        case Channel::ProgramChange: return Kind::ProgramChange;
        case Channel::ChannelPressure: return Kind::ChannelPressure;
        case Channel::PitchBend: return Kind::PitchBend;
        }
    }
    if (row.status < 0x80)
        return Kind::SystemCommon; // a data byte where a status belongs
    switch (row.status) {
    case 0xF7: return Kind::SysEx; // an end with no start
    case 0xF8: return Kind::TimingClock;
    case 0xFE: return Kind::ActiveSensing;
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFF:
    case 0xF9:
    case 0xFD: return Kind::OtherRealTime;
    default: return Kind::SystemCommon;
    }
}

int ViewFilter::ChannelOf(const DataRow& row)
{
    if (row.kind == RowKind::Message && MessageNames::ChannelMessageOf(row.status))
        return row.status & 0x0F;
    return kNoChannel;
}

QString ViewFilter::KindName(Kind kind)
{
    switch (kind) {
    case Kind::NoteOn: return QStringLiteral("Note On");
    case Kind::NoteOff: return QStringLiteral("Note Off");
    case Kind::PolyPressure: return QStringLiteral("Aftertouch");
    case Kind::ControlChange: return QStringLiteral("Control Change");
    case Kind::ProgramChange: return QStringLiteral("Program Change");
    case Kind::ChannelPressure: return QStringLiteral("Channel Aftertouch");
    case Kind::PitchBend: return QStringLiteral("Pitch Bend");
    case Kind::SysEx: return QStringLiteral("SysEx");
    case Kind::SystemCommon: return QStringLiteral("MTC Quarter Frame, Song Position, Song Select, Tune Request");
    case Kind::TimingClock: return QStringLiteral("Timing Clock");
    case Kind::ActiveSensing: return QStringLiteral("Active Sensing");
    case Kind::OtherRealTime: return QStringLiteral("Other Real-Time");
    case Kind::BufferOverflow: return QStringLiteral("Buffer Overflow");
    case Kind::Sent: return QStringLiteral("Sent");
    }
    return {};
}

void ViewFilter::SetKindHidden(Kind kind, bool hidden)
{
    const uint32_t bit = 1U << static_cast<int>(kind);
    hiddenKinds = hidden ? hiddenKinds | bit : hiddenKinds & ~bit;
}

void ViewFilter::SetChannelHidden(int channel, bool hidden)
{
    const uint32_t bit = 1U << channel;
    hiddenChannels = hidden ? hiddenChannels | bit : hiddenChannels & ~bit;
}
