// What a message means, checked against MIDI 1.0's own tables: the status
// bytes and their names, how many data bytes each system common message
// carries, which bytes are real-time and which end a SysEx.

#include <gtest/gtest.h>
#include <string>

#include "decode/MessageNames.h"

namespace {

using namespace MessageNames;

// MIDI 1.0, Table I (summary of status bytes): the high nibble of a channel
// message's status byte names the message; the low nibble is the channel.
TEST(MessageNames, ChannelMessagesAreNamedByTheirStatusNibbleOnEveryChannel)
{
    const std::vector<std::pair<int, const char*>> table {
        { 0x8, "Note Off" }, { 0x9, "Note On" }, { 0xA, "Aftertouch" }, { 0xB, "Control Change" },
        { 0xC, "Program Change" }, { 0xD, "Channel Aftertouch" }, { 0xE, "Pitch Bend" } };
    for (const auto& [nibble, name] : table)
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_EQ(ChannelMessageName(static_cast<uint8_t>(nibble << 4 | channel)), std::string_view(name)) << nibble << " " << channel;
    for (int byte : { 0x00, 0x3C, 0x7F, 0xF0, 0xF8, 0xFF })
        EXPECT_FALSE(ChannelMessageName(static_cast<uint8_t>(byte)).has_value()) << byte << " is no channel status";
}

// MIDI 1.0, system common and system real-time messages; F4, F5, F9 and FD
// are undefined.
TEST(MessageNames, SystemMessagesAreNamedAsMidi10NamesThem)
{
    const std::vector<std::pair<int, const char*>> table {
        { 0xF1, "MTC Quarter Frame" }, { 0xF2, "Song Position" }, { 0xF3, "Song Select" }, { 0xF4, "Undefined" },
        { 0xF5, "Undefined" }, { 0xF6, "Tune Request" }, { 0xF8, "Timing Clock" }, { 0xF9, "Undefined" },
        { 0xFA, "Start" }, { 0xFB, "Continue" }, { 0xFC, "Stop" }, { 0xFD, "Undefined" },
        { 0xFE, "Active Sensing" }, { 0xFF, "System Reset" }, { 0xF0, "SysEx start byte:240" }, { 0xF7, "SysEx end byte:247" } };
    for (const auto& [status, name] : table)
        EXPECT_EQ(SystemMessageName(static_cast<uint8_t>(status)), std::string_view(name)) << status;
}

// MIDI 1.0: MTC Quarter Frame and Song Select carry one data byte, Song
// Position Pointer two (LSB, MSB); the others none.
TEST(MessageNames, SystemCommonMessagesCarryTheirDataBytes)
{
    for (int status = 0xF0; status <= 0xFF; ++status) {
        const int expected = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
        EXPECT_EQ(SystemDataBytes(static_cast<uint8_t>(status)), expected) << status;
    }
}

TEST(MessageNames, NotesAreNamedWithSharpsAndOctavesFromZero)
{
    const std::vector<std::tuple<int, const char*, int>> cases {
        { 0, "C", 0 }, { 1, "C#", 0 }, { 11, "B", 0 }, { 12, "C", 1 }, { 60, "C", 5 }, { 69, "A", 5 }, { 70, "A#", 5 }, { 127, "G", 10 } };
    for (const auto& [note, letter, octave] : cases) {
        EXPECT_EQ(NoteLetter(note), std::string_view(letter)) << note;
        EXPECT_EQ(NoteOctave(note), octave) << note;
    }
    for (int status : { 0x80, 0x9F, 0xA5 })
        EXPECT_TRUE(CarriesNote(static_cast<uint8_t>(status))) << status;
    for (int status : { 0xB0, 0xC0, 0xD0, 0xE0, 0xF1 })
        EXPECT_FALSE(CarriesNote(static_cast<uint8_t>(status))) << status;
}

// MIDI 1.0: real-time bytes (F8..FF) may come between the bytes of any
// message, SysEx included; any other status byte but EOX (F7) ends a SysEx.
TEST(MessageNames, RealTimeBytesGoOnInsideASysExAndOtherStatusBytesCutItShort)
{
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(IsRealTime(byte), byte >= 0xF8) << byte;
        const bool cuts = (byte >= 0x80 && byte <= 0xEF) || (byte >= 0xF1 && byte <= 0xF6);
        EXPECT_EQ(CutsSysExShort(byte), cuts) << byte;
    }
}

// MIDI 1.0, Table I: which message each status byte begins; a data byte
// (00..7F) and EOX (F7) begin none.
TEST(MessageNames, EachStatusByteBeginsItsKindOfMessage)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto status = static_cast<uint8_t>(byte);
        MessageKind expected = MessageKind::Stray;
        if (byte >= 0x80 && byte <= 0xEF)
            expected = MessageKind::Channel;
        else if (byte == 0xF0)
            expected = MessageKind::SysEx;
        else if (byte >= 0xF1 && byte <= 0xF6)
            expected = MessageKind::SystemCommon;
        else if (byte >= 0xF8)
            expected = MessageKind::RealTime;
        EXPECT_EQ(KindOf(status), expected) << byte;
        const auto channel = ChannelMessageOf(status);
        EXPECT_EQ(channel.has_value(), expected == MessageKind::Channel) << byte;
        if (channel)
            EXPECT_EQ(static_cast<int>(*channel), (byte >> 4) - 8) << byte;
    }
    // Program Change and Channel Pressure carry one data byte, the other channel messages two.
    const std::vector<std::pair<int, int>> dataBytes { { 0x80, 2 }, { 0x9F, 2 }, { 0xA0, 2 }, { 0xB5, 2 }, { 0xC0, 1 }, { 0xDF, 1 }, { 0xE3, 2 } };
    for (const auto& [status, count] : dataBytes)
        EXPECT_EQ(DataBytes(static_cast<uint8_t>(status)), count) << status;
    EXPECT_EQ(NoteText(60), "60 (C 5)");
    EXPECT_EQ(NoteText(70), "70 (A# 5)");
}

} // namespace
