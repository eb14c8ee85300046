#include "decode/MessageNames.h"

#include <array>

namespace MessageNames {

namespace {

constexpr std::array<std::string_view, 12> kNoteLetters { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

} // namespace

std::string_view NoteLetter(int note)
{
    return kNoteLetters[static_cast<size_t>(note % 12)];
}

int NoteOctave(int note)
{
    return note / 12;
}

std::string NoteText(int note)
{
    return std::to_string(note) + " (" + std::string(NoteLetter(note)) + " " + std::to_string(NoteOctave(note)) + ")";
}

MessageKind KindOf(uint8_t status)
{
    if (status < 0x80 || status == 0xF7)
        return MessageKind::Stray;
    if (status < 0xF0)
        return MessageKind::Channel;
    if (status == 0xF0)
        return MessageKind::SysEx;
    return IsRealTime(status) ? MessageKind::RealTime : MessageKind::SystemCommon;
}

std::optional<std::string_view> ChannelMessageName(uint8_t status)
{
    const auto type = ChannelMessageOf(status);
    if (!type)
        return std::nullopt;
    switch (*type) {
    case ChannelMessage::NoteOff: return "Note Off";
    case ChannelMessage::NoteOn: return "Note On";
    case ChannelMessage::PolyPressure: return "Aftertouch";
    case ChannelMessage::ControlChange: return "Control Change";
    case ChannelMessage::ProgramChange: return "Program Change";
    case ChannelMessage::ChannelPressure: return "Channel Aftertouch";
    case ChannelMessage::PitchBend: return "Pitch Bend";
    }
    return std::nullopt;
}

std::string_view SystemMessageName(uint8_t status)
{
    switch (status) {
    case 0xF0: return "SysEx start byte:240";
    case 0xF1: return "MTC Quarter Frame";
    case 0xF2: return "Song Position";
    case 0xF3: return "Song Select";
    case 0xF6: return "Tune Request";
    case 0xF7: return "SysEx end byte:247";
    case 0xF8: return "Timing Clock";
    case 0xFA: return "Start";
    case 0xFB: return "Continue";
    case 0xFC: return "Stop";
    case 0xFE: return "Active Sensing";
    case 0xFF: return "System Reset";
    default: return "Undefined"; // F4, F5, F9, FD
    }
}

int SystemDataBytes(uint8_t status)
{
    switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
    }
}

int DataBytes(uint8_t status)
{
    if (status >= 0xF0)
        return SystemDataBytes(status);
    const auto type = ChannelMessageOf(status);
    return type == ChannelMessage::ProgramChange || type == ChannelMessage::ChannelPressure ? 1 : 2;
}

bool CarriesNote(uint8_t status)
{
    const auto type = ChannelMessageOf(status);
    return type == ChannelMessage::NoteOff || type == ChannelMessage::NoteOn || type == ChannelMessage::PolyPressure;
}

} // namespace MessageNames
