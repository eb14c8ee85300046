// The byte parser against MIDI 1.0's rules: byte streams and the messages
// they must give, in the order the messages begin, on a cable and as a
// driver that frames messages reads them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KindNames.h"
#include "decode/MidiParser.h"

namespace {

std::string Hex(std::span<const uint8_t> bytes)
{
    std::string text;
    for (const uint8_t byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(two);
    }
    return text;
}

// The messages as "Kind: bytes", a SysEx's pieces joined into one message
// with how it ended ("SysEx: F0 01 F7 (ended)"), in the order they began;
// and each SysEx piece as it came.
class Collected : public MidiParser::Output {
public:
    void Whole(MessageKind kind, std::span<const uint8_t> bytes) override
    {
        messages.push_back(std::string(KindName(kind)) + ": " + Hex(bytes));
    }
    void SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end) override
    {
        pieces.push_back((begins ? "+" : "") + Hex(bytes) + " (" + EndName(end) + ")");
        if (begins) {
            open = messages.size();
            messages.push_back("SysEx: ");
            sysExBytes.clear();
        }
        ASSERT_LT(open, messages.size()) << "a piece with no SysEx begun";
        sysExBytes.insert(sysExBytes.end(), bytes.begin(), bytes.end());
        messages[open] = "SysEx: " + Hex(sysExBytes) + " (" + EndName(end) + ")";
        if (end != SysExEnd::Arriving)
            open = SIZE_MAX;
    }

    std::vector<std::string> messages;
    std::vector<std::string> pieces;

private:
    size_t open = SIZE_MAX;
    std::vector<uint8_t> sysExBytes;
};

using Feeds = std::vector<std::vector<uint8_t>>;
constexpr uint8_t kLose = 0xFF; // as a feed of its own with this one byte after kLoseMark
const std::vector<uint8_t> kLoseMark { 0xDE, 0xAD, kLose };

std::vector<std::string> Parsed(MidiParser::Framing framing, const Feeds& feeds, bool finish = false)
{
    MidiParser parser(framing);
    Collected out;
    for (const std::vector<uint8_t>& feed : feeds) {
        if (feed == kLoseMark)
            parser.Lose(out);
        else
            parser.Feed(feed, out);
    }
    if (finish)
        parser.Finish(out);
    return out.messages;
}

struct ParserCase {
    const char* what;
    Feeds feeds;
    std::vector<std::string> messages;
};

// MIDI 1.0 on a cable: running status for channel messages only, real-time
// bytes between any bytes, a SysEx from F0 to F7 cut short by any other
// status byte, and bytes that make no message given as stray.
TEST(MidiParser, OnACableMessagesFollowMidi10sRules)
{
    const std::vector<ParserCase> cases {
        { "a note", { { 0x90, 0x3C, 0x40 } }, { "Channel: 90 3C 40" } },
        { "running status", { { 0x90, 0x3C, 0x40, 0x3E, 0x50 } }, { "Channel: 90 3C 40", "Channel: 90 3E 50" } },
        { "one data byte each", { { 0xC2, 0x05, 0x06, 0xD1, 0x40 } }, { "Channel: C2 05", "Channel: C2 06", "Channel: D1 40" } },
        { "a note on with velocity 0 is a note on", { { 0x91, 0x3C, 0x00 } }, { "Channel: 91 3C 00" } },
        { "a clock between a message's bytes comes first", { { 0x90, 0x3C, 0xF8, 0x40 } }, { "RealTime: F8", "Channel: 90 3C 40" } },
        { "running status goes on after real-time", { { 0x90, 0x3C, 0x40, 0xFE, 0x3E, 0x50 } },
            { "Channel: 90 3C 40", "RealTime: FE", "Channel: 90 3E 50" } },
        { "system common", { { 0xF2, 0x10, 0x20, 0xF6, 0xF1, 0x31, 0xF3, 0x07 } },
            { "Common: F2 10 20", "Common: F6", "Common: F1 31", "Common: F3 07" } },
        { "system common ends running status", { { 0x90, 0x3C, 0x40, 0xF3, 0x01, 0x02 } },
            { "Channel: 90 3C 40", "Common: F3 01", "Stray: 02" } },
        { "undefined system common carry nothing", { { 0xF4, 0x01, 0xF5 } }, { "Common: F4", "Stray: 01", "Common: F5" } },
        { "every real-time byte", { { 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF } },
            { "RealTime: F8", "RealTime: F9", "RealTime: FA", "RealTime: FB", "RealTime: FC", "RealTime: FD", "RealTime: FE", "RealTime: FF" } },
        { "data with no status, and an end with no SysEx", { { 0x3C, 0x64, 0xF7, 0x01 } }, { "Stray: 3C 64 F7 01" } },
        { "a SysEx", { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }, { "SysEx: F0 7E 7F 06 01 F7 (ended)" } },
        { "a clock inside a SysEx leaves it going", { { 0xF0, 0x7E, 0x7F, 0xF8, 0x06, 0x01, 0xF7 } },
            { "SysEx: F0 7E 7F 06 01 F7 (ended)", "RealTime: F8" } },
        { "a status byte cuts a SysEx short", { { 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 } },
            { "SysEx: F0 01 02 (cut short)", "Channel: 90 3C 64" } },
        { "a new SysEx cuts the last one short", { { 0xF0, 0x01, 0xF0, 0x02, 0xF7 } },
            { "SysEx: F0 01 (cut short)", "SysEx: F0 02 F7 (ended)" } },
        { "a SysEx ends running status", { { 0x90, 0x3C, 0x40, 0xF0, 0xF7, 0x3E, 0x50 } },
            { "Channel: 90 3C 40", "SysEx: F0 F7 (ended)", "Stray: 3E 50" } },
        { "a message cut short by a status", { { 0x90, 0x3C, 0xB0, 0x07, 0x64 } }, { "Stray: 90 3C", "Channel: B0 07 64" } },
        { "a message over two feeds", { { 0x90 }, { 0x3C }, { 0x40, 0x3E, 0x50 } }, { "Channel: 90 3C 40", "Channel: 90 3E 50" } },
        { "a SysEx over two feeds", { { 0xF0, 0x01 }, { 0x02, 0xF7 } }, { "SysEx: F0 01 02 F7 (ended)" } },
        { "the bytes end inside a SysEx", { { 0xF0, 0x01, 0x02 } }, { "SysEx: F0 01 02 (cut short)" } },
        { "the bytes end inside a message", { { 0x90, 0x3C } }, { "Stray: 90 3C" } },
        { "stray bytes over two feeds", { { 0x01, 0x02 }, { 0x03, 0x90, 0x3C, 0x40 } }, { "Stray: 01 02 03", "Channel: 90 3C 40" } },
        { "a loss ends a SysEx as lost and running status with it", { { 0xF0, 0x01 }, kLoseMark, { 0x02, 0xF7, 0x90, 0x3C, 0x40 }, kLoseMark, { 0x3E, 0x50 } },
            { "SysEx: F0 01 (lost)", "Stray: 02 F7", "Channel: 90 3C 40", "Stray: 3E 50" } },
    };
    for (const ParserCase& c : cases)
        EXPECT_EQ(Parsed(MidiParser::Framing::Cable, c.feeds, true), c.messages) << c.what; // and then the bytes end
}

// A driver that frames messages (PortMidi): each read is one message outside
// a SysEx, a SysEx comes four bytes a read with every byte but F7 and real-
// time packed in as it came, and no running status crosses reads.
TEST(MidiParser, ReadsFromADriverAreMessagesAndSysExPieces)
{
    const std::vector<ParserCase> cases {
        { "a note, padding after it", { { 0x90, 0x3C, 0x40, 0x00 }, { 0xD0, 0x40, 0x00 } }, { "Channel: 90 3C 40", "Channel: D0 40" } },
        { "a clock", { { 0xF8, 0x00, 0x00, 0x00 } }, { "RealTime: F8" } },
        { "a SysEx over three reads, padding after its F7", { { 0xF0, 0x41, 0x10, 0x42 }, { 0x12, 0x34, 0x56, 0x78 }, { 0x01, 0xF7, 0x05, 0x06 } },
            { "SysEx: F0 41 10 42 12 34 56 78 01 F7 (ended)" } },
        { "real-time anywhere in a SysEx read", { { 0xF0, 0x01, 0x02, 0x03 }, { 0xF8, 0x00, 0x00, 0x00 }, { 0x04, 0xFA, 0x05, 0xF7 } },
            { "SysEx: F0 01 02 03 00 00 00 04 05 F7 (ended)", "RealTime: F8", "RealTime: FA" } },
        { "an F0 or a status inside a read is packed in", { { 0xF0, 0x01, 0x02, 0x03 }, { 0x01, 0xF0, 0x90, 0x03 }, { 0xF7 } },
            { "SysEx: F0 01 02 03 01 F0 90 03 F7 (ended)" } },
        { "a status that begins a read cuts the SysEx short", { { 0xF0, 0x01, 0x02, 0x03 }, { 0x90, 0x3C, 0x40 }, { 0x04, 0x05, 0x06, 0x07 } },
            { "SysEx: F0 01 02 03 (cut short)", "Channel: 90 3C 40", "Stray: 04 05 06 07" } },
        { "an F0 that begins a read begins a new SysEx", { { 0xF0, 0x01, 0x02, 0x03 }, { 0xF0, 0x04, 0xF7 } },
            { "SysEx: F0 01 02 03 (cut short)", "SysEx: F0 04 F7 (ended)" } },
        { "the rest of a SysEx whose start was lost", { { 0x05, 0x06, 0x07, 0x08 }, { 0x09, 0xF7 }, { 0xF7 } },
            { "Stray: 05 06 07 08", "Stray: 09 F7", "Stray: F7" } },
        { "no running status between reads", { { 0x90, 0x3C, 0x40 }, { 0x3E, 0x50 } }, { "Channel: 90 3C 40", "Stray: 3E 50" } },
        { "a loss inside a SysEx", { { 0xF0, 0x01, 0x02, 0x03 }, kLoseMark, { 0x04, 0xF7 } },
            { "SysEx: F0 01 02 03 (lost)", "Stray: 04 F7" } },
        { "a read too short for its message", { { 0x90, 0x3C } }, { "Stray: 90 3C" } },
        // As a capture file reads such a read back, and as MIDI 1.0 has it: a
        // status byte is never a data byte.
        { "a read whose data bytes hold a status byte makes no message", { { 0x80, 0x5A, 0x80 }, { 0xC0, 0x90 }, { 0xF2, 0x10, 0xF8 }, { 0x90, 0x3C, 0x40 } },
            { "Stray: 80 5A 80", "Stray: C0 90", "Stray: F2 10 F8", "Channel: 90 3C 40" } },
    };
    for (const ParserCase& c : cases)
        EXPECT_EQ(Parsed(MidiParser::Framing::Reads, c.feeds), c.messages) << c.what;
}

// A SysEx is given as its bytes come, so that it shows while it arrives:
// a piece a read, split where a real-time message comes between its bytes.
TEST(MidiParser, ASysExIsGivenInPiecesAsItsBytesCome)
{
    MidiParser parser(MidiParser::Framing::Reads);
    Collected out;
    const Feeds reads { { 0xF0, 0x01, 0x02, 0x03 }, { 0x04, 0xF8, 0x05, 0x06 }, { 0x07, 0xF7 } };
    parser.Feed(reads[0], out);
    EXPECT_TRUE(parser.InSysEx());
    EXPECT_EQ(out.pieces, std::vector<std::string> { "+F0 01 02 03 (arriving)" });
    parser.Feed(reads[1], out);
    parser.Feed(reads[2], out);
    EXPECT_FALSE(parser.InSysEx());
    EXPECT_EQ(out.pieces, (std::vector<std::string> { "+F0 01 02 03 (arriving)", "04 (arriving)", "05 06 (arriving)", "07 F7 (ended)" }));
    EXPECT_EQ(out.messages, (std::vector<std::string> { "SysEx: F0 01 02 03 04 05 06 07 F7 (ended)", "RealTime: F8" }));
}

// However the bytes are cut into feeds, a cable gives the same messages.
TEST(MidiParser, HowBytesAreCutIntoFeedsDoesNotChangeTheMessagesOnACable)
{
    const std::vector<uint8_t> bytes { 0x90, 0x3C, 0x40, 0x3E, 0xF8, 0x50, 0xF0, 0x7E, 0xFE, 0x7F, 0xF7, 0x01, 0x02,
        0xB0, 0x07, 0xF2, 0x01, 0x02, 0xC0, 0x05, 0x06, 0xF3, 0x01, 0x7F, 0x7E, 0xF7, 0x7D, 0xF0, 0x01, 0x90, 0x3C };
    const std::vector<std::string> whole = Parsed(MidiParser::Framing::Cable, { bytes }, true);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        for (size_t second = cut + 1; second <= bytes.size(); ++second) {
            const auto at = [&](size_t k) { return bytes.begin() + static_cast<long>(k); };
            const Feeds three { { bytes.begin(), at(cut) }, { at(cut), at(second) }, { at(second), bytes.end() } };
            EXPECT_EQ(Parsed(MidiParser::Framing::Cable, three, true), whole) << "cut at " << cut << " and " << second;
        }
    }
}

} // namespace
