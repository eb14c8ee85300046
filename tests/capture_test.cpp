// What was captured: how messages become rows, their texts and colour keys,
// SysEx across events, the row filter, and a SysEx gathered back from its rows.

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "KindNames.h"
#include "LogCapture.h"
#include "TestMessages.h"
#include "capture/ByteArena.h"
#include "capture/CapturedRows.h"
#include "capture/DataRow.h"
#include "capture/MidiLogLine.h"
#include "capture/RowFinder.h"
#include "capture/RowView.h"
#include "capture/ShownRows.h"
#include "capture/ViewFilter.h"
#include "capture/RowLines.h"
#include "capture/StreamDecoder.h"
#include "capture/SysExDump.h"
#include "capture/SysExPacing.h"

namespace {

// Checks the way from a message to what the user reads: words are decoded into messages, a stage
// numbers them and hands them to its sinks, the captured rows among them, and views, filters,
// searches and SysEx dumps work on those rows. Most tests compare short texts made by the helpers
// here with tables written by hand. A word holds up to four bytes, the lowest first, so 0x643C90
// is 90 3C 64. Rows reach a view only once they are published, and a decoder keeps its SysEx state
// from word to word, so the order of the calls is part of what is tested.
QStringList Cells(const DataRow& row, const QString& device = QStringLiteral("Dev"))
{
    QStringList cells;
    for (int column = 0; column < kDataListColumns; ++column)
        cells << CellText(row, column, device);
    return cells;
}

// A colour key by the name the tables below use; "" for the list's own colour.
QString Name(CellColour colour)
{
    // The list's own colour gives an empty name, the same as a cell with no text, so a table entry
    // with an empty tag expects no colour in any column.
    switch (colour) {
    case CellColour::LightGreen: return "LightGreen";
    case CellColour::DarkGreen: return "DarkGreen";
    case CellColour::Blue: return "Blue";
    case CellColour::Red: return "Red";
    case CellColour::Default: break;
    }
    return "";
}

// One entry for each column, empty ones included, so that tags and cells line up by position.
QStringList Tags(const DataRow& row)
{
    QStringList tags;
    for (int column = 0; column < kDataListColumns; ++column)
        tags << Name(ColourOf(row, column));
    return tags;
}

// The 0 after the time is the device number. Within this namespace the function hides the type of
// the same name, which has to be written ::Message further down.
DataRow Message(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0, int32_t when = 1234)
{
    return DataRow { when, 0, RowKind::Message, status, data1, data2 };
}

// `what` also becomes the test's name, so two cases must still differ once their spaces and
// hyphens are replaced.
struct MessageCase {
    const char* what;
    DataRow row;
    QStringList cells;
    QString tag;        // on every filled cell
    bool scrolls;
};

// GoogleTest finds this by the argument's namespace and prints the name when a case fails;
// otherwise it would dump the struct's bytes.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.what;
}

class MessageRowTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageRowTest, EachMessageGetsItsTextsTagsAndScrolling)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(Cells(c.row), c.cells);
    // An empty cell must have no colour even where the row has one: a program change expects Red
    // five times, then nothing for its empty last cell.
    QStringList expectedTags;
    for (const QString& cell : c.cells)
        expectedTags << (cell.isEmpty() ? QString() : c.tag);
    EXPECT_EQ(Tags(c.row), expectedTags);
    EXPECT_EQ(ScrollsIntoView(c.row), c.scrolls);
}

// The channel is the low half of the status byte plus 1, so 0x8F is channel 16. System messages
// show dashes for values they do not have and do not scroll the list, while SysEx and overflow
// rows do. The time and device are left out of SysEx rows after the start, and an overflow row
// names its device but no time. A first byte below 0x80 is shown as a plain number.
INSTANTIATE_TEST_SUITE_P(Messages, MessageRowTest, testing::Values(
    MessageCase { "note on", Message(0x90, 60, 100), { "1234", "Dev", "Note On", "1", "60 (C 5)", "100" }, "LightGreen", true },
    MessageCase { "note on velocity 0 stays note on", Message(0x90, 61, 0), { "1234", "Dev", "Note On", "1", "61 (C# 5)", "0" }, "LightGreen", true },
    MessageCase { "note off channel 16", Message(0x8F, 0, 64), { "1234", "Dev", "Note Off", "16", "0 (C 0)", "64" }, "DarkGreen", true },
    MessageCase { "poly aftertouch", Message(0xA2, 60, 32), { "1234", "Dev", "Aftertouch", "3", "60 (C 5)", "32" }, "", true },
    MessageCase { "control change", Message(0xB0, 7, 100), { "1234", "Dev", "Control Change", "1", "7", "100" }, "Blue", true },
    MessageCase { "program 0 on channel 6", Message(0xC5, 0), { "1234", "Dev", "Program Change", "6", "0", "" }, "Red", true },
    MessageCase { "channel aftertouch", Message(0xD3, 5), { "1234", "Dev", "Channel Aftertouch", "4", "5", "0" }, "", true },
    MessageCase { "pitch bend centre as two bytes", Message(0xE0, 0, 64), { "1234", "Dev", "Pitch Bend", "1", "0", "64" }, "", true },
    MessageCase { "data byte where status belongs", Message(0x01, 2, 3), { "1234", "Dev", "1", "2", "2", "3" }, "", true },
    MessageCase { "seven-digit time", Message(0x90, 127, 1, 9876543), { "9876543", "Dev", "Note On", "1", "127 (G 10)", "1" }, "LightGreen", true },
    MessageCase { "mtc quarter frame", Message(0xF1, 0x35), { "1234", "Dev", "MTC Quarter Frame", "--", "53", "--" }, "", false },
    MessageCase { "song position", Message(0xF2, 16, 32), { "1234", "Dev", "Song Position", "--", "16", "32" }, "", false },
    MessageCase { "song select", Message(0xF3, 7), { "1234", "Dev", "Song Select", "--", "7", "--" }, "", false },
    MessageCase { "undefined F4", Message(0xF4), { "1234", "Dev", "Undefined", "--", "--", "--" }, "", false },
    MessageCase { "undefined F5", Message(0xF5), { "1234", "Dev", "Undefined", "--", "--", "--" }, "", false },
    MessageCase { "tune request", Message(0xF6), { "1234", "Dev", "Tune Request", "--", "--", "--" }, "", false },
    MessageCase { "end byte outside sysex", Message(0xF7), { "1234", "Dev", "SysEx end byte:247", "--", "--", "--" }, "", false },
    MessageCase { "timing clock", Message(0xF8), { "1234", "Dev", "Timing Clock", "--", "--", "--" }, "", false },
    MessageCase { "undefined F9", Message(0xF9), { "1234", "Dev", "Undefined", "--", "--", "--" }, "", false },
    MessageCase { "start", Message(0xFA), { "1234", "Dev", "Start", "--", "--", "--" }, "", false },
    MessageCase { "continue", Message(0xFB), { "1234", "Dev", "Continue", "--", "--", "--" }, "", false },
    MessageCase { "stop", Message(0xFC), { "1234", "Dev", "Stop", "--", "--", "--" }, "", false },
    MessageCase { "undefined FD", Message(0xFD), { "1234", "Dev", "Undefined", "--", "--", "--" }, "", false },
    MessageCase { "active sensing", Message(0xFE), { "1234", "Dev", "Active Sensing", "--", "--", "--" }, "", false },
    MessageCase { "system reset", Message(0xFF), { "1234", "Dev", "System Reset", "--", "--", "--" }, "", false },
    MessageCase { "sysex start row", DataRow { 55, 0, RowKind::SysExStart, 0xF0, 0, 0 }, { "55", "Dev", "SysEx start byte:240", "", "", "" }, "", true },
    MessageCase { "sysex byte 0", DataRow { 55, 0, RowKind::SysExByte, 0, 0, 0 }, { "", "", "SysEx byte:0", "", "", "" }, "", true },
    MessageCase { "sysex end row", DataRow { 55, 0, RowKind::SysExEnd, 0xF7, 0, 0 }, { "", "", "SysEx end byte:247", "", "", "" }, "", true },
    MessageCase { "overflow", DataRow { 55, 0, RowKind::Overflow, 0, 0, 0 }, { "", "Dev", "Buffer Overflow", "", "", "" }, "", true }
), [](const auto& info) {
    // GoogleTest takes only letters, digits and underscores in a name, so "seven-digit time"
    // becomes "seven_digit_time". The cast is needed because isalnum is undefined for negative
    // values.
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The log line of every event: "MIDI: " and its four bytes in plain decimal;
// a line kept by whoever read it stays as it was when the next is made.
TEST(MidiLogLine, FourBytesInPlainDecimal)
{
    // One object makes all the lines, so a later call could overwrite an earlier text if both
    // shared a buffer.
    MidiLogLine lines;
    PortMidiWords words;
    const QString note = lines.Of(words.Entry(0x643C90, 1));
    // The bytes are written lowest first: 0x90 is 144, 0x3C is 60, 0x64 is 100, and the unused top
    // byte is still shown as 0.
    EXPECT_EQ(note, "MIDI: 144 60 100 0");
    EXPECT_EQ(lines.Of(words.Entry(0xFF0A09F0, 1)), "MIDI: 240 9 10 255");
    EXPECT_EQ(lines.Of(words.Entry(0x636300F7, 1)), "MIDI: 247 0 99 99");
    // Checked again after two more lines were made, which is when a shared buffer would show.
    EXPECT_EQ(note, "MIDI: 144 60 100 0");
}

TEST(NoteText, SharpsOnlyWithOctavesFromZero)
{
    // The octave is the number divided by 12, counted from 0, and the remainder picks the name: 61
    // is 5 × 12 + 1, so C# 5, and 127 is 10 × 12 + 7, so G 10. The cases take both ends of the
    // range and both sides of a sharp.
    const std::vector<std::pair<int, QString>> cases {
        { 0, "0 (C 0)" }, { 11, "11 (B 0)" }, { 60, "60 (C 5)" }, { 61, "61 (C# 5)" }, { 127, "127 (G 10)" } };
    for (const auto& [note, text] : cases)
        EXPECT_EQ(NoteText(note), text);
}

// Rows as "start", "byte:N", "end" or a message's event text, with the
// time where the row shows one.
QStringList Describe(const CapturedRows& rows, int from)
{
    // Starts at `from`, so a test can describe only what its latest word added.
    QStringList out;
    for (int i = from; i < rows.Count(); ++i) {
        const DataRow row = rows.Row(i);
        switch (row.kind) {
        case RowKind::SysExStart: out << QStringLiteral("start@%1").arg(row.when); break;
        case RowKind::SysExByte: out << QStringLiteral("byte:%1").arg(row.data1); break;
        case RowKind::SysExEnd: out << "end"; break;
        case RowKind::Overflow: out << "overflow"; break;
        // Column 2 is the event's text, which does not depend on the device, so none is given.
        default: out << CellText(row, 2, {}) + "@" + QString::number(row.when); break;
        }
    }
    return out;
}

TEST(SysExRows, EachEventGivesItsBytesInOrderUntilTheEndByte)
{
    // The start byte, end byte and real-time messages get rows of their own wherever they stand in
    // the word, in the order of the bytes. Nothing after F7 is kept: 0x00F77EF0 gives start, 126
    // and end, without its last zero. Zeros before an end are data. F0 starts a dump only as the
    // lowest byte; further up it is shown as byte:240.
    const std::vector<std::tuple<uint32_t, QStringList, bool>> cases {
        { 0x4C1043F0, { "start@7", "byte:67", "byte:16", "byte:76" }, false },
        { 0x007E0000, { "byte:0", "byte:0", "byte:126", "byte:0" }, false },
        { 0xF7010002, { "byte:2", "byte:0", "byte:1", "end" }, true },
        { 0x00F77EF0, { "start@7", "byte:126", "end" }, true },
        { 0x000000F7, { "end" }, true },
        { 0x030201F8, { "Timing Clock@7", "byte:1", "byte:2", "byte:3" }, false },
        { 0x0302F801, { "byte:1", "Timing Clock@7", "byte:2", "byte:3" }, false },
        { 0x03F80201, { "byte:1", "byte:2", "Timing Clock@7", "byte:3" }, false },
        { 0xF8030201, { "byte:1", "byte:2", "byte:3", "Timing Clock@7" }, false },
        { 0x00F7FA00, { "byte:0", "Start@7", "end" }, true },
        { 0x0302F001, { "byte:1", "byte:240", "byte:2", "byte:3" }, false },
    };
    for (const auto& [message, rows, ended] : cases) {
        // A word read while its stream is inside a SysEx.
        WordsCapture capture;
        // This word opens the SysEx at time 6, so a row marked @7 can only come from the word
        // under test.
        const uint32_t device = capture.Device("Dev");
        capture.Word(device, 6, 0x000001F0);
        // The opening word's own rows are left out of the comparison.
        const int before = capture.rows.Count();
        const StreamDecoder::Decoded decoded = capture.Word(device, 7, message);
        EXPECT_EQ(Describe(capture.rows, before), rows) << std::hex << message;
        EXPECT_EQ(decoded.ended, ended) << std::hex << message;
    }
}

// One stream's events in order: the rows each makes, whether it was read as
// part of a SysEx, and whether the stream is inside one afterwards.
// kOverflow stands for the stream's queue overflowing.
TEST(StreamDecoder, TheSysExStateCarriesFromEventToEventUntilItsEndOrAnInterruption)
{
    // readAsSysEx tells how this word was taken, inSysExAfter what the next one will meet. They
    // differ on the word that carries F7: it is read as part of the dump and leaves the stream
    // outside it.
    struct Step { uint32_t message; QStringList rows; bool readAsSysEx; bool inSysExAfter; };
    // A marker for the loop below and never decoded as a word.
    constexpr uint32_t kOverflow = 0xFFFFFFFF;
    const QStringList dumpStart { "start@9", "byte:1", "byte:2", "byte:3" };
    // Outside a SysEx a word makes one row, whatever its bytes: 0x07060504 after the note shows as
    // the single event 4. The same happens after an overflow, where the F7 in 0x0000F705 no longer
    // ends anything. Inside one, a clock's unused upper bytes are taken as data zeros.
    const std::vector<std::pair<const char*, std::vector<Step>>> streams {
        { "a note outside a SysEx", { { 0x00403C90, { "Note On@9" }, false, false } } },
        { "a dump over three events, then a note",
            { { 0x421041F0, { "start@9", "byte:65", "byte:16", "byte:66" }, true, true },
                { 0x78563412, { "byte:18", "byte:52", "byte:86", "byte:120" }, true, true },
                { 0x0000F701, { "byte:1", "end" }, true, false },
                { 0x00403C90, { "Note On@9" }, false, false } } },
        { "a note on cuts it short and is shown; later data bytes are stray",
            { { 0x030201F0, dumpStart, true, true },
                { 0x00403C90, { "Note On@9" }, false, false },
                { 0x07060504, { "4@9" }, false, false } } },
        { "clock and active sensing inside leave it going",
            { { 0x030201F0, dumpStart, true, true },
                { 0x000000F8, { "Timing Clock@9", "byte:0", "byte:0", "byte:0" }, true, true },
                { 0x0000FE05, { "byte:5", "Active Sensing@9", "byte:0", "byte:0" }, true, true } } },
        { "a new start byte starts a new dump",
            { { 0x030201F0, dumpStart, true, true },
                { 0x060504F0, { "start@9", "byte:4", "byte:5", "byte:6" }, true, true } } },
        { "an overflow drops the dump",
            { { 0x030201F0, dumpStart, true, true },
                { kOverflow, { "overflow" }, false, false },
                { 0x0000F705, { "5@9" }, false, false } } },
    };
    for (const auto& [what, steps] : streams) {
        WordsCapture capture;
        // Three other devices come first so that Dev is number 3; a row whose device was left at 0
        // would then be noticed.
        for (const char* name : { "A", "B", "C", "Dev" })
            capture.Device(name);
        const uint32_t device = 3;
        // Taken once the devices have all been added, and read again after each step.
        const StreamDecoder& decoder = capture.devices[device].second;
        for (const Step& step : steps) {
            // Called only when a check fails, to name the stream and the word in hexadecimal.
            const auto where = [&] { return std::string(what) + " at " + QString::number(step.message, 16).toStdString(); };
            const int before = capture.rows.Count();
            if (step.message == kOverflow) {
                capture.Overflow(device);
                // Asserted because the next line reads the row that must have been added.
                ASSERT_EQ(capture.rows.Count(), before + 1) << where();
                const DataRow row = capture.rows.Row(before);
                EXPECT_EQ(row.kind, RowKind::Overflow) << where();
                EXPECT_EQ(row.device, 3u) << where();
                EXPECT_EQ(row.data1, static_cast<uint8_t>(LossCause::LibraryQueue)) << where() << ": the row keeps the cause";
            } else {
                const StreamDecoder::Decoded decoded = capture.Word(device, 9, step.message);
                EXPECT_EQ(Describe(capture.rows, before), step.rows) << where();
                EXPECT_EQ(decoded.sysEx, step.readAsSysEx) << where();
                for (int i = before; i < capture.rows.Count(); ++i) {
                    const DataRow row = capture.rows.Row(i);
                    if (row.kind == RowKind::Message || row.kind == RowKind::SysExStart) {
                        EXPECT_EQ(row.device, 3u) << where(); // the rows that show a device
                    }
                }
            }
            // Checked after overflows as well, since a loss must leave the stream outside a SysEx.
            EXPECT_EQ(decoder.InSysEx(), step.inSysExAfter) << where();
        }
    }
}

// What a sink hears, as lines: "Take 3 Keys@9 Channel 90 3C 40",
// "Grow 2 04 05 (ended)", "Clear".
class RecordingSink : public MessageSink {
public:
    // Only a reference is kept, so the rows must outlive the sink; the tests declare their capture
    // first for that reason.
    explicit RecordingSink(const CapturedRows& names)
        : names_(names)
    {
    }
    // The global type needs its qualifier here, because the helper function called Message hides
    // it.
    void Take(int id, const ::Message& message) override
    {
        // The name is looked up while the message is being handed over, so the line stays right
        // after the rows are cleared.
        QString line = QStringLiteral("Take %1 %2@%3 %4").arg(id).arg(names_.DeviceName(message.device)).arg(message.when).arg(KindName(message.kind));
        if (message.kind == MessageKind::Loss)
            line += QStringLiteral(" cause %1").arg(static_cast<int>(message.cause));
        line += Hex(message.bytes);
        // Only a SysEx can be unfinished, so other messages' lines say nothing about an end.
        if (message.IsSysEx())
            line += End(message.end);
        heard << line;
    }
    // The number is that of the Take that began the SysEx, which need not be the latest one. The
    // bytes may be empty when only the state changes, as with "Grow 4 (lost)".
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end) override
    {
        heard << QStringLiteral("Grow %1").arg(id) + Hex(bytes) + End(end);
    }
    void Clear() override { heard << "Clear"; }

    QStringList heard;

private:
    static QString Hex(std::span<const uint8_t> bytes)
    {
        QString text;
        // Each byte brings its own leading space and is padded to two digits, so 5 becomes " 05"
        // and no bytes give an empty text.
        for (const uint8_t byte : bytes)
            text += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        return text;
    }
    static QString End(SysExEnd end) { return QStringLiteral(" (%1)").arg(EndName(end)); }
    const CapturedRows& names_;
};

// Each message is handed once to every sink, numbered in the order messages
// begin: a SysEx when its F0 comes, then its bytes as they arrive, with the
// real-time messages and other devices' messages that came between them in
// their places; a loss with its cause and time; after a Clear numbers start
// again and a SysEx still arriving goes on as one without its start.
TEST(MessageStage, EachMessageGoesOnceToEverySinkInTheOrderMessagesBegin)
{
    WordsCapture capture;
    RecordingSink first(capture.rows);
    RecordingSink second(capture.rows);
    // Both are connected before the first word, so their numbering and their lines start level.
    capture.stage.Connect(first);
    capture.stage.Connect(second);
    const uint32_t keys = capture.Device("Keys");
    const uint32_t pads = capture.Device("Pads");
    capture.Word(keys, 9, 0x403C90);
    // Left open on purpose: Keys' clock must come between its pieces and take number 2 without
    // ending it.
    capture.Word(pads, 10, 0x030201F0);
    capture.Word(keys, 11, 0xF8);
    // The bytes are 00 04 FA 05. The real-time FA in the middle splits the data into two Grows of
    // message 1, with Take 3 between them.
    capture.Word(pads, 12, 0x05FA0400);
    // The bytes are 06 F7; the zeros above the end byte are dropped.
    capture.Word(pads, 13, 0xF706);
    // The word's empty top byte counts as data inside a SysEx, hence the 00 at the end of the
    // expected line.
    capture.Word(keys, 14, 0x0201F0);
    // The open SysEx is closed as lost first, with no bytes, and only then does the loss get
    // number 5 as a message of its own.
    capture.Overflow(keys, 15);
    capture.Word(pads, 16, 0x0201F0);
    // Pads is in the middle of message 6 here. Its decoder still knows that, so 04 and F7 are
    // taken as SysEx and not as stray bytes, but under a new number and without an F0.
    capture.stage.Clear();
    capture.Word(pads, 17, 0xF70403);
    capture.Word(keys, 18, 0x05C0);
    const QStringList expected {
        "Take 0 Keys@9 Channel 90 3C 40",
        "Take 1 Pads@10 SysEx F0 01 02 03 (arriving)",
        "Take 2 Keys@11 RealTime F8",
        "Grow 1 00 04 (arriving)",
        "Take 3 Pads@12 RealTime FA",
        "Grow 1 05 (arriving)",
        "Grow 1 06 F7 (ended)",
        "Take 4 Keys@14 SysEx F0 01 02 00 (arriving)",
        "Grow 4 (lost)",
        "Take 5 Keys@15 Loss cause 1",
        "Take 6 Pads@16 SysEx F0 01 02 00 (arriving)",
        "Clear",
        "Take 0 Pads@17 SysEx 03 04 F7 (ended)",
        "Take 1 Keys@18 Channel C0 05",
    };
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected) << "every sink hears the same, in the same order";
    // Only the two messages that came after the Clear are left.
    EXPECT_EQ(capture.rows.Messages().Count(), 2) << "the rows are a sink too";
}

// Paused, the stage keeps nothing: a SysEx still arriving is cut short where
// the pause begins, and what comes of it after is one without its start.
TEST(MessageStage, PausedItKeepsNothingAndASysExArrivingIsCutShort)
{
    WordsCapture capture;
    RecordingSink heard(capture.rows);
    capture.stage.Connect(heard);
    const uint32_t keys = capture.Device("Keys");
    capture.Word(keys, 1, 0x030201F0);
    // The pause itself ends message 0, with an empty Grow, before any further word arrives.
    capture.stage.Pause(true);
    EXPECT_TRUE(capture.stage.Paused());
    // This data and the clock after it are dropped and take no number, so the next message kept is
    // 1.
    capture.Word(keys, 2, 0x07060504);
    capture.Word(keys, 3, 0xF8);
    capture.stage.Pause(false);
    // The decoder went on following the stream during the pause, so these bytes are still read as
    // SysEx data and an end.
    capture.Word(keys, 4, 0xF70908);
    capture.Word(keys, 5, 0x403C90);
    EXPECT_EQ(heard.heard, (QStringList { "Take 0 Keys@1 SysEx F0 01 02 03 (arriving)", "Grow 0 (cut short)",
                               "Take 1 Keys@4 SysEx 08 09 F7 (ended)", "Take 2 Keys@5 Channel 90 3C 40" }));
}

TEST(SysExPacingCounters, WindowsRepaintsWithThe10thEventAndEvery50thAfter)
{
    SysExPacing pacing { PlatformFlavour::Windows };
    std::vector<int> first, further;
    // 120 events reach the third repaint, 10 + 50 + 50 = 110, and stop short of the next at 160.
    for (int event = 1; event <= 120; ++event) {
        switch (pacing.Pace()) {
        case SysExPacing::Repaint::First: first.push_back(event); break;
        case SysExPacing::Repaint::Further: further.push_back(event); break;
        case SysExPacing::Repaint::None: break;
        }
    }
    EXPECT_EQ(first, std::vector<int> { 10 });
    EXPECT_EQ(further, (std::vector<int> { 60, 110 }));

    SysExPacing mac { PlatformFlavour::Mac };
    // 30 events pass the tenth, where Windows would have repainted for the first time.
    for (int event = 1; event <= 30; ++event)
        EXPECT_EQ(mac.Pace(), SysExPacing::Repaint::None);
}

// Each row's kind as the Event column names it, and its channel; the kinds
// hide only their own rows, a SysEx's rows are one kind on no channel, and a
// Buffer Overflow row hides only by its own kind.
TEST(ViewFilter, EachKindDeviceChannelAndControllerHidesItsRowsAndNothingElse)
{
    using Kind = ViewFilter::Kind;
    // The channel counts from 0, as in the status byte, and kNoChannel stands for rows that have
    // none.
    struct Case {
        DataRow row;
        Kind kind;
        int channel;
    };
    // Rows that name no kind here are plain messages. The SysEx byte holds 0x90 as its data, which
    // must not be mistaken for a note on.
    const std::vector<Case> table {
        { { .status = 0x93, .data1 = 60, .data2 = 1 }, Kind::NoteOn, 3 },
        { { .status = 0x9F, .data1 = 60, .data2 = 0 }, Kind::NoteOn, 15 }, // as the Event column shows it
        { { .status = 0x80 }, Kind::NoteOff, 0 }, { { .status = 0xA1 }, Kind::PolyPressure, 1 },
        { { .status = 0xB2, .data1 = 7 }, Kind::ControlChange, 2 }, { { .status = 0xC0 }, Kind::ProgramChange, 0 },
        { { .status = 0xD0 }, Kind::ChannelPressure, 0 }, { { .status = 0xE5 }, Kind::PitchBend, 5 },
        { { .kind = RowKind::SysExStart, .status = 0xF0 }, Kind::SysEx, ViewFilter::kNoChannel },
        { { .kind = RowKind::SysExByte, .data1 = 0x90 }, Kind::SysEx, ViewFilter::kNoChannel },
        { { .kind = RowKind::SysExEnd }, Kind::SysEx, ViewFilter::kNoChannel },
        { { .status = 0xF1 }, Kind::SystemCommon, ViewFilter::kNoChannel }, { { .status = 0xF2 }, Kind::SystemCommon, ViewFilter::kNoChannel },
        { { .status = 0xF3 }, Kind::SystemCommon, ViewFilter::kNoChannel }, { { .status = 0xF6 }, Kind::SystemCommon, ViewFilter::kNoChannel },
        { { .status = 0xF8 }, Kind::TimingClock, ViewFilter::kNoChannel }, { { .status = 0xFE }, Kind::ActiveSensing, ViewFilter::kNoChannel },
        { { .status = 0xFA }, Kind::OtherRealTime, ViewFilter::kNoChannel }, { { .status = 0xFB }, Kind::OtherRealTime, ViewFilter::kNoChannel },
        { { .status = 0xFC }, Kind::OtherRealTime, ViewFilter::kNoChannel }, { { .status = 0xFF }, Kind::OtherRealTime, ViewFilter::kNoChannel },
        { { .status = 0xF9 }, Kind::OtherRealTime, ViewFilter::kNoChannel },
        { { .kind = RowKind::Overflow }, Kind::BufferOverflow, ViewFilter::kNoChannel },
    };
    for (const Case& c : table) {
        EXPECT_EQ(ViewFilter::KindOf(c.row), c.kind) << int(c.row.status);
        EXPECT_EQ(ViewFilter::ChannelOf(c.row), c.channel) << int(c.row.status);
        EXPECT_TRUE(ViewFilter {}.Shows(c.row, false)) << "everything shows by default";
        // Hides one kind at a time, so a row must vanish for its own kind and stay for all the
        // others.
        for (int kind = 0; kind < ViewFilter::kKinds; ++kind) {
            ViewFilter filter;
            filter.SetKindHidden(static_cast<Kind>(kind), true);
            EXPECT_EQ(filter.Shows(c.row, false), kind != static_cast<int>(c.kind)) << int(c.row.status) << " kind " << kind;
        }
        ViewFilter channel;
        // Rows without a channel can be hidden as a group in the same way, through kNoChannel.
        channel.SetChannelHidden(c.channel, true);
        EXPECT_EQ(channel.Shows(c.row, false), c.kind == Kind::BufferOverflow) << "its channel hides it, unless it is an overflow";
        // The second argument says whether the row's device is hidden. The filter leaves that to
        // its caller, so an empty one is enough here.
        EXPECT_EQ(ViewFilter {}.Shows(c.row, true), c.kind == Kind::BufferOverflow) << "its device hides it, unless it is an overflow";
    }
    ViewFilter volume;
    // Bit 7 stands for controller 7; the note with 7 as its first data byte, checked below, must
    // not be caught by it.
    volume.hiddenControllers.set(7);
    EXPECT_FALSE(volume.Shows({ .status = 0xB0, .data1 = 7 }, false));
    EXPECT_TRUE(volume.Shows({ .status = 0xB0, .data1 = 1 }, false));
    EXPECT_TRUE(volume.Shows({ .status = 0x90, .data1 = 7 }, false)) << "controller numbers hide controllers only";
    EXPECT_EQ(ViewFilter::KindName(Kind::PolyPressure), "Aftertouch");
    EXPECT_EQ(ViewFilter::KindName(Kind::ChannelPressure), "Channel Aftertouch");
}

TEST(RowLines, CellsJoinWithTabsOrAsQuotedCommaSeparatedFields)
{
    // One cell holds both a comma and quotes, and the last is empty: it must leave its separator
    // at the end of the line.
    const QStringList cells { "5000", "Keys, \"Pro\"", "Note On", "1", "60 (C 5)", "" };
    EXPECT_EQ(JoinCells(cells, RowsFormat::TabSeparated), "5000\tKeys, \"Pro\"\tNote On\t1\t60 (C 5)\t");
    // A field with a comma or a quote is put in quotes and the quotes inside it are doubled; the
    // others stay bare.
    EXPECT_EQ(JoinCells(cells, RowsFormat::CommaSeparated), "5000,\"Keys, \"\"Pro\"\"\",Note On,1,60 (C 5),");
    // A line break is kept inside quotes here, whereas the tab-separated form below has no quoting
    // and must replace it.
    EXPECT_EQ(JoinCells({ "a\nb", "c\rd", "plain" }, RowsFormat::CommaSeparated), "\"a\nb\",\"c\rd\",plain");

    // A device's name may hold anything: each tab-separated line keeps its six fields.
    const struct {
        // Tabs and line breaks become one space for each character, so "\r\n" leaves two. Other
        // control characters become their visible symbols, 0x07 turning into U+2407, and letters
        // outside ASCII stay as they are.
        QString device;
        QString written;
    } names[] {
        { "Tab\there", "Tab here" },
        { "Two\nlines\r\n", "Two lines  " },
        { QString::fromUtf16(u"Next\u0085line\u2028sep"), "Next line sep" },
        { QString::fromUtf8("Bell\x07 Esc\x1b Del\x7f"), QString::fromUtf16(u"Bell\u2407 Esc\u241B Del\u2421") },
        { QString::fromUtf8("Këys ♯"), QString::fromUtf8("Këys ♯") },
    };
    for (const auto& [device, written] : names) {
        const QString line = JoinCells({ "5000", device, "Note On", "1", "60 (C 5)", "100" }, RowsFormat::TabSeparated);
        // A tab left in the name would make a seventh field.
        EXPECT_EQ(line.split('\t').size(), 6) << line.toStdString();
        EXPECT_EQ(line.split('\t').value(1), written) << line.toStdString();
        EXPECT_FALSE(line.contains('\n') || line.contains('\r'));
    }
}

// The captured rows keep each device name once, and say what was appended
// only when asked to publish it.
TEST(CapturedRows, NamesAreInternedOnceAndAppendedRowsArePublishedTogether)
{
    CapturedRows rows;
    QSignalSpy published(&rows, &CapturedRows::Published);
    QSignalSpy cleared(&rows, &CapturedRows::Cleared);
    const uint32_t keys = rows.InternDevice("Keys");
    // Numbers are given in the order names are first seen, so the second name gets the next one
    // and a repeated name its old one.
    EXPECT_EQ(rows.InternDevice("Pads"), keys + 1);
    EXPECT_EQ(rows.InternDevice("Keys"), keys);
    // Append returns the index of the new row; a note and a loss take one row each.
    EXPECT_EQ(rows.Append(MessageOf(1, keys, { 0x90, 60, 1 })), 0);
    EXPECT_EQ(rows.Append(LossOf(2, keys + 1)), 1);
    EXPECT_TRUE(published.isEmpty());
    rows.Publish();
    // Nothing was added since the first call, so this one must not signal again.
    rows.Publish();
    ASSERT_EQ(published.size(), 1);
    // The signal covers both appended rows at once.
    EXPECT_EQ(published.at(0).at(0).toInt(), 2);
    EXPECT_EQ(rows.Text(1, 1), "Pads");
    EXPECT_EQ(rows.Text(1, 2), "Buffer Overflow");
    EXPECT_EQ(rows.Colour(0, 0), CellColour::LightGreen);
    rows.Clear();
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(rows.Count(), 0);
    // A device number held from before the Clear therefore still names the same device.
    EXPECT_EQ(rows.InternDevice("Pads"), keys + 1) << "names stay interned";
}

// Words as a tick would read them, for gathering SysEx dumps back.
class SysExDumpTest : public testing::Test {
protected:
    // The devices are added before any word, because Event and Note need their numbers.
    void SetUp() override
    {
        a = capture.Device("A");
        b = capture.Device("B");
    }
    void Event(uint32_t device, uint32_t message) { capture.Word(device, 7, message); }
    // On the device of an open dump this note cuts the dump short; on the other device it only
    // lies between the dump's rows.
    void Note(uint32_t device) { capture.Word(device, 8, 0x643C90); }
    // Takes ints so that values above 127 need no cast at the call, and appends them one by one so
    // that a zero does not end the array.
    QByteArray Bytes(std::initializer_list<int> bytes)
    {
        QByteArray out;
        for (int byte : bytes)
            out += static_cast<char>(byte);
        return out;
    }
    WordsCapture capture;
    // Refers into `capture`, so it must stay declared after it.
    CapturedRows& rows = capture.rows;
    uint32_t a = 0;
    uint32_t b = 0;
};

TEST_F(SysExDumpTest, AnyRowOfADumpGivesTheWholeDumpPastOtherDevicesAndRealTime)
{
    Note(a);
    Event(a, 0x030201F0); // rows 1-4
    Note(b);              // row 5: another device, between two pieces
    capture.Word(b, 9, 0xF8); // B's clock
    Event(a, 0x05F80400); // 0, 4, clock, 5
    Event(a, 0x0000F706); // 6, end
    Note(a);
    const QByteArray whole = Bytes({ 0xF0, 1, 2, 3, 0, 4, 5, 6, 0xF7 });
    // Rows 1 to 12 of 14. Rows 5, 6 and 9 are B's note and clock and the clock within A's data,
    // and they give no dump; the other nine rows must each give the same nine bytes.
    for (int row = 1; row < rows.Count() - 1; ++row) {
        const auto dump = SysExAround(rows, row);
        const bool sysExRow = rows.Row(row).kind != RowKind::Message;
        ASSERT_EQ(dump.has_value(), sysExRow) << row;
        if (!sysExRow)
            continue;
        EXPECT_EQ(dump->bytes, whole) << row;
        EXPECT_TRUE(dump->Complete()) << row;
    }
    EXPECT_FALSE(SysExAround(rows, 0).has_value());
    // A row past the end gives nothing rather than the last dump.
    EXPECT_FALSE(SysExAround(rows, rows.Count()).has_value());
}

TEST_F(SysExDumpTest, ADumpCutShortLostOrStillArrivingIsGivenAsReceivedAndIncomplete)
{
    Event(a, 0x030201F0);
    Note(a); // cuts it short
    // The dump is in rows 0 to 3 and the note in row 4; row 2 lies in its middle, so the search
    // has to go both ways.
    auto dump = SysExAround(rows, 2);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 1, 2, 3 }));
    EXPECT_TRUE(dump->hasStart);
    EXPECT_FALSE(dump->hasEnd);

    Event(a, 0x060504F0);
    Event(a, 0x090807F0); // a new start byte cuts the last one short
    // There are 13 rows now. Count() - 5 is row 8, the last of the dump that was cut short, right
    // next to the new start in row 9.
    dump = SysExAround(rows, rows.Count() - 5);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 4, 5, 6 }));
    EXPECT_FALSE(dump->Complete());
    capture.Overflow(a);
    // The overflow took row 13, so this is row 12, the last byte before the loss.
    dump = SysExAround(rows, rows.Count() - 2);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 7, 8, 9 })) << "lost to an overflow";
    EXPECT_FALSE(dump->hasEnd);

    Event(a, 0x030201F0);
    capture.stage.Clear(); // the list was cleared in the middle of a dump
    // The rows begin again at 0: four data bytes here, then two more and the end byte in row 6.
    Event(a, 0x0C0B0A00);
    Event(a, 0x00F70E0D);
    dump = SysExAround(rows, 6);
    // No F0 is made up for the lost start; the bytes begin with the first one that came after the
    // Clear.
    EXPECT_EQ(dump->bytes, Bytes({ 0, 10, 11, 12, 13, 14, 0xF7 }));
    EXPECT_FALSE(dump->hasStart);
    EXPECT_TRUE(dump->hasEnd);
}

} // namespace

namespace {

// A filtered view's index against a plain list of the shown rows, over
// patterns that cross its words (64 rows) and its rank blocks (512 rows).
TEST(ShownRows, FindsViewRowsFromCapturedRowsAndBackAsAPlainListWould)
{
    // Everything, nothing, every third row, a scattered choice, one run of 100 rows and three lone
    // rows: 511 and 512 lie on either side of a block's edge, and 4000 comes after a long gap. The
    // unsigned factor makes the scattered pattern's multiplication wrap instead of overflowing.
    const std::vector<std::function<bool(int)>> patterns {
        [](int) { return true; }, [](int) { return false; }, [](int row) { return row % 3 == 0; },
        [](int row) { return (row * 2654435761U >> 7) % 5 == 0; }, [](int row) { return row >= 1000 && row < 1100; },
        [](int row) { return row == 511 || row == 512 || row == 4000; } };
    for (size_t p = 0; p < patterns.size(); ++p) {
        ShownRows index;
        std::vector<int> shown;
        for (int row = 0; row < 5000; ++row) {
            // Rows are pushed in order, hidden ones too, since a row's captured index is its place
            // in the pushes.
            index.Push(patterns[p](row));
            if (patterns[p](row))
                shown.push_back(row);
        }
        ASSERT_EQ(index.Count(), static_cast<int>(shown.size())) << p;
        // Goes there and back: the k-th shown row gives its captured index, and that index gives k
        // again.
        for (size_t k = 0; k < shown.size(); ++k) {
            ASSERT_EQ(index.CapturedIndex(static_cast<int>(k)), shown[k]) << p << " view row " << k;
            ASSERT_EQ(index.ViewRowOf(shown[k]), static_cast<int>(k)) << p;
        }
        // A hidden row has no view row; the one nearest to it must not be given instead.
        for (int row = 0; row < 5000; ++row)
            ASSERT_EQ(index.ViewRowOf(row).has_value(), patterns[p](row)) << p << " row " << row;
        // 5000 is one past the last row pushed.
        EXPECT_EQ(index.ViewRowOf(5000), std::nullopt);
    }
}

} // namespace

namespace {

// Find matches the cells as the list shows them, ignoring case, and steps
// through the matches of what is shown, wrapping round.
TEST(RowFinder, MatchesTheCellsAsShownAndStepsThroughTheViewWrappingRound)
{
    CapturedRows rows;
    // Made while there are no rows yet, so it learns of them through Publish.
    RowView view(rows);
    const uint32_t keys = rows.InternDevice("Keystation 61");
    const uint32_t pads = rows.InternDevice("Pad Bank");
    rows.Append(MessageOf(1200, keys, { 0x90, 64, 100 })); // 0: Note On, 64 (E 5)
    rows.Append(MessageOf(1250, pads, { 0xB3, 7, 64 }));   // 1: Control Change, channel 4
    rows.Append(MessageOf(1300, keys, { 0xF0, 0x41, 0xF7 })); // 2-4: SysEx start, SysEx byte:65, SysEx end
    rows.Append(MessageOf(1390, keys, { 0x80, 64, 0 }));   // 5: Note Off, 64 (E 5)
    rows.Append(LossOf(1400, pads));                       // 6: Buffer Overflow
    rows.Publish();
    // Returns the matches found by stepping forward from before the first row, and checks that
    // their number agrees with Count().
    const auto matching = [&](const QString& text) {
        RowFinder finder;
        finder.Find(text, view);
        std::vector<int> found;
        // Next wraps round, so the walk ends when a row is not beyond the last one found. With a
        // single match Next gives that same row again, which ends it too.
        for (auto row = finder.Next(-1); row && (found.empty() || *row > found.back()); row = finder.Next(*row))
            found.push_back(*row);
        EXPECT_EQ(static_cast<int>(found.size()), finder.Count()) << text.toStdString();
        return found;
    };
    EXPECT_EQ(matching("e 5"), (std::vector<int> { 0, 5 })) << "a note name, any case";
    EXPECT_EQ(matching("note"), (std::vector<int> { 0, 5 }));
    EXPECT_EQ(matching("pad bank"), (std::vector<int> { 1, 6 })) << "the device, on its rows that name it";
    EXPECT_EQ(matching("keystation"), (std::vector<int> { 0, 2, 5 })) << "SysEx data rows show no device";
    EXPECT_EQ(matching("byte:65"), (std::vector<int> { 3 }));
    EXPECT_EQ(matching("12"), (std::vector<int> { 0, 1 })) << "the times 1200 and 1250";
    // The overflow's time, 1400, holds a 4 as well, but its row shows no time and so does not
    // match.
    EXPECT_EQ(matching("4"), (std::vector<int> { 0, 1, 2, 4, 5 })) << "64, channel 4, \"byte:240\" and \"byte:247\"";
    EXPECT_EQ(matching("overflow"), (std::vector<int> { 6 }));
    EXPECT_TRUE(matching("nothing like it").empty());

    RowFinder finder;
    finder.Find("e 5", view);
    EXPECT_EQ(finder.Next(0), 5);
    EXPECT_EQ(finder.Next(5), 0) << "wraps round";
    EXPECT_EQ(finder.Previous(0), 5) << "wraps round backwards";
    EXPECT_EQ(finder.Previous(-1), 5) << "from the end when no row is chosen";
    // Places count from 1: of the matches 0 and 5, row 5 is the second. A row that does not match
    // has no place.
    EXPECT_EQ(finder.Place(5), 2);
    EXPECT_EQ(finder.Place(1), std::nullopt);

    // Over a filtered view, in view rows; rows shown later are taken in; a reset asks for a new search.
    ViewFilter noKeys;
    // This leaves the controller and the overflow, captured rows 1 and 6, as view rows 0 and 1.
    noKeys.hiddenDevices << "Keystation 61";
    view.SetFilter(noKeys);
    // The old matches are row numbers of the unfiltered view, so they cannot be carried over.
    EXPECT_FALSE(finder.CatchUp(view)) << "the view was reset";
    finder.Find("64", view);
    EXPECT_EQ(finder.Count(), 1);
    EXPECT_EQ(finder.Next(-1), 0) << "view row 0 is the controller";
    // Becomes view row 2 and matches by its note number.
    rows.Append(MessageOf(1500, pads, { 0x90, 64, 1 }));
    rows.Publish();
    // Only appended rows have to be searched, so the earlier match is kept and the count goes from
    // 1 to 2.
    EXPECT_TRUE(finder.CatchUp(view));
    EXPECT_EQ(finder.Count(), 2);
    EXPECT_EQ(finder.Next(0), 2) << "the overflow row sits between";
}

} // namespace

namespace {

// A device hidden by its name stays hidden when it first sends after the
// filter was set, and after it was unplugged and the list cleared.
TEST(RowView, ADeviceHiddenByNameStaysHiddenWhenItFirstSendsAndWhenItComesBack)
{
    CapturedRows rows;
    RowView view(rows);
    ViewFilter filter;
    filter.hiddenDevices << "Later";
    // The captured rows do not know the name yet, so the filter has no number to hide by and must
    // match when the device turns up.
    view.SetFilter(filter);
    const uint32_t keys = rows.InternDevice("Keys");
    rows.Append(MessageOf(1, keys, { 0x90, 60, 1 }));
    rows.Publish();
    EXPECT_EQ(view.Count(), 1);
    const uint32_t later = rows.InternDevice("Later"); // heard for the first time
    rows.Append(MessageOf(2, later, { 0x90, 61, 1 }));
    rows.Append(LossOf(3, later));
    rows.Publish();
    // The row from Keys and the loss are shown; an overflow is not hidden with its device.
    EXPECT_EQ(view.Count(), 2) << "its notes hidden, its overflow row shown";
    EXPECT_EQ(view.Row(1).kind, RowKind::Overflow);
    rows.Clear();
    // Uses the device number from before the Clear, which still stands for the hidden name.
    rows.Append(MessageOf(4, later, { 0x90, 62, 1 }));
    rows.Publish();
    EXPECT_EQ(view.Count(), 0);
    // The row was captured all the same; it is only not shown.
    EXPECT_EQ(view.CapturedCount(), 1);
}

} // namespace

// Messages of every size, the shared blocks growing under them: each one's
// bytes stay where they were put, whole, however many come after (those
// larger than a quarter block in blocks of their own).
TEST(ByteArenaKeeps, EveryMessageWholeWhereItWasPutAsTheBlocksGrow)
{
    // Sizes just below, at and just above the first block and a quarter block, where the choice of
    // block changes, with small ones between them so that shared blocks go on filling. An empty
    // message must work too.
    const size_t sizes[] = { 1, 3, ByteArena::kFirstBlockBytes - 1, ByteArena::kFirstBlockBytes, ByteArena::kFirstBlockBytes + 1,
        100, ByteArena::kBlockBytes / 4, ByteArena::kBlockBytes / 4 + 1, 0, ByteArena::kBlockBytes, 7, ByteArena::kBlockBytes / 2 };
    ByteArena arena;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> kept;
    // Further rounds meet blocks that are already partly filled, which the first cannot test for
    // its early sizes.
    for (int round = 0; round < 3; ++round) {
        for (const size_t size : sizes) {
            std::vector<uint8_t> bytes(size);
            // The value depends on the place in the message and on the message's number, so bytes
            // shifted or taken from a neighbour would show.
            for (size_t k = 0; k < size; ++k)
                bytes[k] = static_cast<uint8_t>((k * 31 + kept.size()) & 0x7F);
            // The place returned is the only way back to the bytes; the arena is given the length
            // again when they are read.
            const uint64_t place = arena.Add(bytes, static_cast<int>(kept.size()));
            kept.emplace_back(place, std::move(bytes));
        }
    }
    // Read back only after everything was added, so that a message moved or overwritten by later
    // growth is found.
    for (size_t k = 0; k < kept.size(); ++k) {
        const auto [place, bytes] = kept[k];
        const std::span<const uint8_t> read = arena.At(place, bytes.size());
        ASSERT_TRUE(std::ranges::equal(read, bytes)) << "message " << k << " of " << bytes.size() << " bytes";
    }
}
