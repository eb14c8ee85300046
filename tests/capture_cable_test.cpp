// Bytes as a device sends them on a cable (and as a file holds them) become
// the rows the live capture makes of the words PortMidi reads from the same
// bytes.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "TestMessages.h"
#include "decode/MidiParser.h"

namespace {

// The parser's messages handed to a stage, as a file's reader does.
class ToStage : public MidiParser::Output {
public:
    ToStage(MessageStage& stage, uint32_t device)
        : stage_(stage)
        , device_(device)
    {
    }
    void Whole(MessageKind kind, std::span<const uint8_t> bytes) override
    {
        Message message = MessageOf(40, device_, bytes);
        message.kind = kind;
        stage_.Take(message);
    }
    void SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end) override
    {
        if (!begins) {
            stage_.Grow(sysEx_, bytes, end);
            return;
        }
        Message message = MessageOf(40, device_, bytes);
        message.end = end;
        sysEx_ = stage_.Take(message);
    }

private:
    MessageStage& stage_;
    uint32_t device_;
    int sysEx_ = -1;
};

std::string Describe(const CapturedRows& rows, int from = 0, int to = -1)
{
    std::string text;
    for (int i = from; i < (to < 0 ? rows.Count() : to); ++i) {
        const DataRow row = rows.Row(i);
        text += std::to_string(static_cast<int>(row.kind)) + ":" + std::to_string(row.status) + "," + std::to_string(row.data1) + ","
            + std::to_string(row.data2) + "@" + std::to_string(row.when) + " ";
    }
    return text;
}

std::string FromBytes(const std::vector<int>& bytes)
{
    WordsCapture capture;
    const uint32_t device = capture.Device("Dev");
    MidiParser parser;
    ToStage out(capture.stage, device);
    for (int byte : bytes) {
        const uint8_t one = static_cast<uint8_t>(byte);
        parser.Feed(std::span(&one, 1), out);
    }
    parser.Finish(out);
    return Describe(capture.rows);
}

// What PortMidi hands over: a message a word, status lowest; a SysEx four
// bytes a word. The last word's rows past `rowsOfLastWord` are left out.
std::string FromWords(const std::vector<uint32_t>& words, int rowsOfLastWord = 4)
{
    WordsCapture capture;
    const uint32_t device = capture.Device("Dev");
    int lastFrom = 0;
    for (const uint32_t word : words) {
        lastFrom = capture.rows.Count();
        capture.Word(device, 40, word);
    }
    return Describe(capture.rows, 0, std::min(capture.rows.Count(), lastFrom + rowsOfLastWord));
}

TEST(CableBytes, BytesBecomeTheRowsOfPortMidisWords)
{
    const std::vector<std::tuple<const char*, std::vector<int>, std::vector<uint32_t>>> cases {
        { "running status", { 0x90, 0x3C, 0x64, 0x3E, 0x50 }, { 0x643C90, 0x503E90 } },
        { "one data byte", { 0xC2, 0x05, 0x06 }, { 0x05C2, 0x06C2 } },
        { "a clock inside a message", { 0x90, 0x3C, 0xF8, 0x64 }, { 0xF8, 0x643C90 } },
        { "system common", { 0xF2, 0x10, 0x20, 0xF6, 0xF1, 0x31 }, { 0x2010F2, 0xF6, 0x31F1 } },
        { "a SysEx with a clock inside", { 0xF0, 0x7E, 0x7F, 0xF8, 0x06, 0x01, 0xF7 }, { 0xF87F7EF0, 0xF70106 } },
    };
    for (const auto& [what, bytes, words] : cases)
        EXPECT_EQ(FromBytes(bytes), FromWords(words)) << what;
}

TEST(CableBytes, ASysExCutShortShowsItsBytesThenTheMessageThatCutIt)
{
    EXPECT_EQ(FromBytes({ 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 }), FromWords({ 0x0201F0 }, 3) + FromWords({ 0x643C90 }));
    // Still open at the end: shown as far as it came.
    EXPECT_EQ(FromBytes({ 0xF0, 0x01, 0x02, 0x03, 0x04 }), FromWords({ 0x030201F0, 0x04 }, 1));
}

// Data bytes that follow no status are shown for what they are: a row of
// bytes that made no message, as the live list shows the rest of a SysEx
// whose start was lost.
TEST(CableBytes, DataWithNoStatusIsShownAsAStrayRow)
{
    EXPECT_EQ(FromBytes({ 0x3C, 0x64, 0xF7 }), "0:60,100,247@40 ");
    EXPECT_EQ(FromBytes({ 0x3C, 0x64, 0xF7 }), FromWords({ 0xF7643C }));
}

} // namespace
