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
    switch (status >> 4) {
    case 0x8: return "Note Off";
    case 0x9: return "Note On";
    case 0xA: return "Aftertouch";
    case 0xB: return "Control Change";
    case 0xC: return "Program Change";
    case 0xD: return "Channel Aftertouch";
    case 0xE: return "Pitch Bend";
    default: return std::nullopt;
    }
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
    const int type = status >> 4;
    return type == 0xC || type == 0xD ? 1 : 2;
}

bool CarriesNote(uint8_t status)
{
    const int type = status >> 4;
    return type >= 0x8 && type <= 0xA;
}

} // namespace MessageNames
