#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "decode/MessageKind.h"

// The names MIDI 1.0 gives its messages and notes, as the program shows them.
namespace MessageNames {

// The name of a note's pitch class, sharps only: "C", "C#" … "B".
std::string_view NoteLetter(int note);
// The octave a note number falls in, octave 0 starting at note 0.
int NoteOctave(int note);
// A note number with its name: "60 (C 5)".
std::string NoteText(int note);

// The seven channel messages, by the high nibble of their status byte (8..E).
enum class ChannelMessage : uint8_t { NoteOff, NoteOn, PolyPressure, ControlChange, ProgramChange, ChannelPressure, PitchBend };
// Which channel message a status byte begins; none for a byte that begins none.
constexpr std::optional<ChannelMessage> ChannelMessageOf(uint8_t status)
{
    if (status < 0x80 || status >= 0xF0)
        return std::nullopt;
    return static_cast<ChannelMessage>((status >> 4) - 0x8);
}

// The name of a channel message by its status byte (0x80..0xEF): "Note Off",
// "Note On", "Aftertouch", "Control Change", "Program Change", "Channel
// Aftertouch", "Pitch Bend"; none for any other byte.
std::optional<std::string_view> ChannelMessageName(uint8_t status);

// The name of a system message by its status byte (0xF0..0xFF): "MTC Quarter
// Frame", "Song Position", "Song Select", "Tune Request", "Timing Clock",
// "Start", "Continue", "Stop", "Active Sensing", "System Reset"; F0 and F7 by
// their SysEx names; "Undefined" for F4, F5, F9 and FD.
std::string_view SystemMessageName(uint8_t status);

// How many data bytes follow a system common status byte (F1..F3 carry 1, 2, 1).
int SystemDataBytes(uint8_t status);

// How many data bytes follow a status byte: 2 or 1 for a channel message
// (Program Change and Channel Aftertouch carry 1), as SystemDataBytes for a
// system message.
int DataBytes(uint8_t status);

// A channel message whose first data byte is a note number (Note Off, Note On, Aftertouch).
bool CarriesNote(uint8_t status);

// The kind of message a status byte begins: a channel message (80..EF), a
// system common one (F1..F6), a real-time one (F8..FF) or a SysEx (F0); a data
// byte or an F7 begins none (Stray).
MessageKind KindOf(uint8_t status);

// A real-time byte (F8..FF): it may arrive anywhere, even inside a SysEx.
constexpr bool IsRealTime(int byte) { return byte >= 0xF8 && byte <= 0xFF; }

// A status byte that ends a SysEx without its F7: any status byte but F0,
// F7 and the real-time bytes.
constexpr bool CutsSysExShort(int byte) { return byte >= 0x80 && byte < 0xF8 && byte != 0xF0 && byte != 0xF7; }

} // namespace MessageNames
