#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The layout of a Standard MIDI File, as the MIDI 1.0 definition of the
// file format gives it: chunks ("MThd" once, then "MTrk" per track) of a
// 4-byte type and a 4-byte big-endian length; events in a track of a
// variable-length delta time, then a MIDI message, a SysEx event (F0 or F7,
// a variable-length length, the bytes) or a meta event (FF, type, length,
// bytes).
namespace StandardMidiFile {

inline constexpr std::array<char, 4> kHeaderType { 'M', 'T', 'h', 'd' };
inline constexpr std::array<char, 4> kTrackType { 'M', 'T', 'r', 'k' };
inline constexpr uint32_t kHeaderLength = 6; // format, tracks, division
inline constexpr int kChunkHeadBytes = 8;    // type and length

// Formats: one track; several tracks played together; independent patterns.
inline constexpr int kSingleTrack = 0;
inline constexpr int kSimultaneousTracks = 1;
inline constexpr int kSequentialTracks = 2;

// Variable-length quantities: 7 bits a byte, the high bit set on all but the last; at most 4 bytes (0x0FFFFFFF).
inline constexpr int kMaxVariableLengthBytes = 4;
inline constexpr uint32_t kLargestVariableLength = 0x0FFFFFFF;

// The division: ticks per quarter note, or with the top bit set, SMPTE
// frames per second (negated, in the high byte) and ticks per frame.
inline constexpr uint16_t kSmpteDivision = 0x8000;

// Event status bytes of a track besides MIDI messages.
inline constexpr uint8_t kSysExEvent = 0xF0;
inline constexpr uint8_t kEscapeEvent = 0xF7; // any bytes, or a SysEx's next packet
inline constexpr uint8_t kMetaEvent = 0xFF;

// Meta events, by type, with the length the definition fixes (none: any).
struct MetaEventType {
    uint8_t type;
    std::string_view name;
    std::optional<uint32_t> length;
};
inline constexpr uint8_t kSequenceNumber = 0x00;
inline constexpr uint8_t kTextEvent = 0x01;
inline constexpr uint8_t kTrackName = 0x03;
inline constexpr uint8_t kMarker = 0x06;
inline constexpr uint8_t kEndOfTrack = 0x2F;
inline constexpr uint8_t kSetTempo = 0x51;
inline constexpr uint8_t kSmpteOffset = 0x54;
inline constexpr std::array<MetaEventType, 16> kMetaEventTypes { {
    { 0x00, "Sequence Number", 2 },
    { 0x01, "Text Event", std::nullopt },
    { 0x02, "Copyright Notice", std::nullopt },
    { 0x03, "Sequence/Track Name", std::nullopt },
    { 0x04, "Instrument Name", std::nullopt },
    { 0x05, "Lyric", std::nullopt },
    { 0x06, "Marker", std::nullopt },
    { 0x07, "Cue Point", std::nullopt },
    { 0x20, "MIDI Channel Prefix", 1 },
    { 0x21, "MIDI Port", 1 },
    { 0x2F, "End of Track", 0 },
    { 0x51, "Set Tempo", 3 },
    { 0x54, "SMPTE Offset", 5 },
    { 0x58, "Time Signature", 4 },
    { 0x59, "Key Signature", 2 },
    { 0x7F, "Sequencer-Specific Meta-Event", std::nullopt },
} };
const MetaEventType* FindMetaEventType(uint8_t type);

// Tempo: microseconds per quarter note, 120 beats a minute until a Set Tempo says otherwise.
inline constexpr uint32_t kDefaultTempo = 500000;

// SMPTE Offset's hour byte: the frame rate in bits 5-6 (24, 25, 29.97 drop frame, 30), the hour below.
inline constexpr std::array<double, 4> kSmpteRates { 24.0, 25.0, 29.97, 30.0 };
inline constexpr int kSmpteRateShift = 5;
inline constexpr uint8_t kSmpteHourMask = 0x1F;

} // namespace StandardMidiFile
