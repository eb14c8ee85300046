// The data display: how events become rows, their texts and colours, SysEx
// across events, ticks and streams, the display tick, and the rows as the
// main window shows them.

#include <QApplication>
#include <QBuffer>
#include <QRegularExpression>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "display/ColumnFit.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"
#include "display/DataRow.h"
#include "display/SysExPacing.h"
#include "display/FollowRule.h"
#include "display/RowFilter.h"
#include "display/RowsText.h"
#include "display/StreamDecoder.h"
#include "display/SysExDump.h"
#include "display/SysExRows.h"
#include "standin.h"

namespace {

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
    switch (colour) {
    case CellColour::LightGreen: return "LightGreen";
    case CellColour::DarkGreen: return "DarkGreen";
    case CellColour::Blue: return "Blue";
    case CellColour::Red: return "Red";
    case CellColour::Default: break;
    }
    return "";
}

QStringList Tags(const DataRow& row)
{
    QStringList tags;
    for (int column = 0; column < kDataListColumns; ++column)
        tags << Name(ColourOf(row, column));
    return tags;
}

DataRow Message(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0, int32_t when = 1234)
{
    return DataRow { when, 0, RowKind::Message, status, data1, data2 };
}

struct MessageCase {
    const char* what;
    DataRow row;
    QStringList cells;
    QString tag;        // on every filled cell
    bool scrolls;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.what;
}

class MessageRowTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageRowTest, EachMessageGetsItsTextsTagsAndScrolling)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(Cells(c.row), c.cells);
    QStringList expectedTags;
    for (const QString& cell : c.cells)
        expectedTags << (cell.isEmpty() ? QString() : c.tag);
    EXPECT_EQ(Tags(c.row), expectedTags);
    EXPECT_EQ(ScrollsIntoView(c.row), c.scrolls);
}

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
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(NoteText, SharpsOnlyWithOctavesFromZero)
{
    const std::vector<std::pair<int, QString>> cases {
        { 0, "0 (C 0)" }, { 11, "11 (B 0)" }, { 60, "60 (C 5)" }, { 61, "61 (C# 5)" }, { 127, "127 (G 10)" } };
    for (const auto& [note, text] : cases)
        EXPECT_EQ(NoteText(note), text);
}

TEST(CellColours, FourKeysHaveColoursAndEverythingElseKeepsTheDefault)
{
    EXPECT_EQ(TextColour(CellColour::Red), QColor(0xFF0000));
    EXPECT_EQ(TextColour(CellColour::Blue), QColor(0x198CDD));
    EXPECT_EQ(TextColour(CellColour::LightGreen), QColor(0x06FF06));
    EXPECT_EQ(TextColour(CellColour::DarkGreen), QColor(0x0C9449));
    EXPECT_FALSE(TextColour(CellColour::Default).has_value());
}

// Rows of one SysEx event, as "start", "byte:N", "end" or a message's event text.
QStringList Describe(const SysExEventRows& made)
{
    QStringList out;
    for (int i = 0; i < made.count; ++i) {
        const DataRow& row = made.rows[static_cast<size_t>(i)];
        switch (row.kind) {
        case RowKind::SysExStart: out << QStringLiteral("start@%1").arg(row.when); break;
        case RowKind::SysExByte: out << QStringLiteral("byte:%1").arg(row.data1); break;
        case RowKind::SysExEnd: out << "end"; break;
        default: out << CellText(row, 2, {}) + "@" + QString::number(row.when); break;
        }
    }
    return out;
}

TEST(ColumnFit, AColumnTakesWhatItLacksFromItsDonorAndTheTotalStays)
{
    const std::vector<int> design { 60, 190, 110, 40 };
    struct Case { int needed; std::vector<int> expected; const char* what; };
    const std::vector<Case> cases {
        { 100, design, "fits already" },
        { 110, design, "fits exactly" },
        { 136, { 60, 164, 136, 40 }, "widened just enough" },
        { 400, { 60, 0, 300, 40 }, "the donor gives at most all it has" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenColumn(design, 2, c.needed, 1), c.expected) << c.what;
    EXPECT_EQ(WidenColumn(design, 2, 136, 2), design) << "a column is not its own donor";
    EXPECT_EQ(WidenColumn(design, 7, 136, 1), design) << "no such column";
}

TEST(SysExRows, EachEventGivesItsBytesInOrderUntilTheEndByte)
{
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
        const SysExEventRows made = RowsForSysExEvent(message, 7, 0);
        EXPECT_EQ(Describe(made), rows) << std::hex << message;
        EXPECT_EQ(made.ended, ended) << std::hex << message;
    }
}

TEST(SysExRows, OnlyNonRealTimeStatusBytesOtherThanStartAndEndCutASysExShort)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool expected = (byte >= 0x80 && byte <= 0xEF) || (byte >= 0xF1 && byte <= 0xF6);
        EXPECT_EQ(CutsSysExShort(byte), expected) << byte;
    }
}

// One stream's events in order: the rows each makes, whether it was read as
// part of a SysEx, and whether the stream is inside one afterwards.
// kOverflow stands for the stream's queue overflowing.
TEST(StreamDecoder, TheSysExStateCarriesFromEventToEventUntilItsEndOrAnInterruption)
{
    struct Step { uint32_t message; QStringList rows; bool readAsSysEx; bool inSysExAfter; };
    constexpr uint32_t kOverflow = 0xFFFFFFFF;
    const QStringList dumpStart { "start@9", "byte:1", "byte:2", "byte:3" };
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
        StreamDecoder decoder(3);
        for (const Step& step : steps) {
            const auto where = [&] { return std::string(what) + " at " + QString::number(step.message, 16).toStdString(); };
            if (step.message == kOverflow) {
                const DataRow row = decoder.Overflow();
                EXPECT_EQ(row.kind, RowKind::Overflow) << where();
                EXPECT_EQ(row.device, 3u) << where();
            } else {
                PortMidiEvent event;
                event.event = PmEvent { static_cast<PmMessage>(step.message), 9 };
                const StreamDecoder::Decoded decoded = decoder.Decode(event);
                EXPECT_EQ(Describe(decoded.made), step.rows) << where();
                EXPECT_EQ(decoded.sysEx, step.readAsSysEx) << where();
                for (int i = 0; i < decoded.made.count; ++i) {
                    const DataRow& row = decoded.made.rows[static_cast<size_t>(i)];
                    if (row.kind == RowKind::Message || row.kind == RowKind::SysExStart) {
                        EXPECT_EQ(row.device, 3u) << where(); // the rows that show a device
                    }
                }
            }
            EXPECT_EQ(decoder.InSysEx(), step.inSysExAfter) << where();
        }
    }
}

TEST(SysExPacingCounters, WindowsRepaintsWithThe10thEventAndEvery50thAfter)
{
    SysExPacing pacing { PlatformFlavour::Windows };
    std::vector<int> first, further;
    for (int event = 1; event <= 120; ++event) {
        switch (pacing.Pace()) {
        case SysExPacing::Repaint::First: first.push_back(event); break;
        case SysExPacing::Repaint::Further: further.push_back(event); break;
        case SysExPacing::Repaint::None: break;
        }
    }
    EXPECT_EQ(first, std::vector<int> { 10 });
    EXPECT_EQ(further, (std::vector<int> { 60, 110 }));
    EXPECT_EQ(pacing.delayCount, 0); // 120 is a multiple of 5

    SysExPacing mac { PlatformFlavour::Mac };
    for (int event = 1; event <= 30; ++event)
        EXPECT_EQ(mac.Pace(), SysExPacing::Repaint::None);
    EXPECT_EQ(mac.delayCount, 0); // wrapped with the 15th and the 30th
}

// A monitor with devices from the stand-in, ticked by hand: alone, or inside
// the main window where a test needs what the window shows.
class DisplayTickTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::SetTime(5000);
    }
    void TearDown() override
    {
        ownMonitor.reset();
        EndProgram(window);
        EXPECT_EQ(standin::InvalidStreamCalls(), 0);
        standin::Reset();
    }

    void Start(std::initializer_list<const char*> inputs, const QString& description = kMacDescription,
        MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread)
    {
        for (const char* name : inputs)
            standin::AddInput(name);
        ownMonitor = StartMonitor(description, polling);
        monitor = ownMonitor.get();
        monitor->ScanTimer().Fire(); // the first scan opens the streams
        log.Clear();
    }
    void StartWindow(std::initializer_list<const char*> inputs)
    {
        for (const char* name : inputs)
            standin::AddInput(name);
        window = StartProgram(kMacDescription);
        monitor = &window->Monitor();
        monitor->ScanTimer().Fire();
        window->show();
        log.Clear();
    }
    void Tick() { RunDisplayTick(*monitor); }
    void Send(const char* device, std::vector<uint8_t> bytes) { ASSERT_TRUE(standin::Send(device, bytes)); }

    DataListModel& List() const { return monitor->Rows(); }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < kDataListColumns; ++column)
            cells << List().Text(row, column);
        return cells;
    }
    // Column 2 of every row, the quickest way to read what the list shows.
    QStringList Events() const
    {
        QStringList events;
        for (int row = 0; row < List().rowCount(); ++row)
            events << List().Text(row, 2);
        return events;
    }

    LogCapture log;
    MidiMonitor* monitor = nullptr;
    std::unique_ptr<MidiMonitor> ownMonitor;
    std::unique_ptr<MainWindow> window;
};

TEST_F(DisplayTickTest, ANoteOnBecomesOneRowAndOneLogLine)
{
    Start({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI: 144 60 100 0" }));
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(Row(0), QStringList({ "5000", "Keys", "Note On", "1", "60 (C 5)", "100" }));
    EXPECT_EQ(List().Colour(0, 5), CellColour::LightGreen);
    EXPECT_EQ(List().data(List().index(0, 5), Qt::ForegroundRole).value<QColor>(), QColor(0x06FF06)) << "what the list draws with";
}

TEST_F(DisplayTickTest, TheLogLineShowsTheFourBytes)
{
    Start({ "Keys" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Keys", { 0x90, 0x3C, 0x64, 0xF0, 0x01, 0x02, 0x03, 0x04 });
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI: 144 60 100 0", "MIDI: 240 1 2 3" }));
}

// The device scan keeps its own period whatever arrives: a tick neither stops
// it nor starts it again (which would restart its period, so that under steady
// input a pending rebuild would never run).
TEST_F(DisplayTickTest, ADisplayTickLeavesTheScanTimerAlone)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false);
    Timer& scan = monitor->ScanTimer();
    for (const Timer::RunMode mode : { Timer::RunMode::Off, Timer::RunMode::Repeating }) {
        scan.setRunMode(mode);
        Tick(); // nothing queued
        EXPECT_EQ(scan.runMode(), mode);
        Send("Synth", { 0x90, 0x3C, 0x64, 0xF0, 0x01, 0x02, 0x03 }); // a note, and a SysEx left open
        Tick();
        EXPECT_EQ(scan.runMode(), mode);
        Send("Synth", { 0xF7 });
        Tick();
        EXPECT_EQ(scan.runMode(), mode);
    }
    EXPECT_EQ(List().rowCount(), 12);
}

// PortMidi stamps some kinds of message a millisecond early; rows of one
// device never go back in time, across a rebuild included.
TEST_F(DisplayTickTest, ADevicesTimeNeverGoesBack)
{
    Start({ "Keys", "Pads" });
    standin::SetTime(100);
    Send("Keys", { 0x90, 0x3C, 0x64 });
    standin::SetTime(99);
    Send("Keys", { 0xF3, 0x05 });
    Send("Pads", { 0x99, 0x24, 0x64 }); // another device keeps its own time
    Tick();
    monitor->SetupChanged();
    monitor->ScanTimer().Fire();
    standin::SetTime(98);
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Tick();
    QStringList times;
    for (int row = 0; row < List().rowCount(); ++row)
        times << List().Text(row, 1) + "@" + List().Text(row, 0);
    EXPECT_EQ(times, QStringList({ "Keys@100", "Keys@100", "Pads@99", "Keys@100" }));
}

TEST_F(DisplayTickTest, StreamsAreDrainedInIndexOrder)
{
    Start({ "A", "B" });
    standin::SetTime(10);
    Send("B", { 0x90, 0x01, 0x01 });
    standin::SetTime(20);
    Send("A", { 0x90, 0x02, 0x02 });
    standin::SetTime(30);
    Send("B", { 0x90, 0x03, 0x03 });
    Tick();
    QStringList order;
    for (int row = 0; row < List().rowCount(); ++row)
        order << List().Text(row, 1) + "@" + List().Text(row, 0);
    EXPECT_EQ(order, QStringList({ "A@20", "B@10", "B@30" }));
}

TEST_F(DisplayTickTest, ASysExReadInOneTickEndsTheStreamForThatTick)
{
    Start({ "Synth" });
    Send("Synth", { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x02, 0x00, 0x01, 0xF7, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:67", "SysEx byte:16", "SysEx byte:76",
        "SysEx byte:0", "SysEx byte:0", "SysEx byte:126", "SysEx byte:0", "SysEx byte:2", "SysEx byte:0",
        "SysEx byte:1", "SysEx end byte:247" }));
    EXPECT_EQ(Row(0), QStringList({ "5000", "Synth", "SysEx start byte:240", "", "", "" }));
    EXPECT_EQ(Row(1), QStringList({ "", "", "SysEx byte:67", "", "", "" }));
    EXPECT_EQ(log.Lines().size(), 3);
    Tick();
    EXPECT_EQ(List().Text(12, 2), "Note On") << "what waited behind the SysEx comes with the next tick";
}

TEST_F(DisplayTickTest, ASysExSpreadOverThreeTicksStaysASysEx)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03 });
    Tick();
    Send("Synth", { 0x04, 0x05, 0x06, 0x07 });
    Tick();
    Send("Synth", { 0x08, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "SysEx byte:4", "SysEx byte:5", "SysEx byte:6", "SysEx byte:7", "SysEx byte:8", "SysEx end byte:247" }));
    EXPECT_FALSE(monitor->InSysEx(0));
}

TEST_F(DisplayTickTest, OneStreamsSysExNeverSwallowsAnotherStreamsNotes)
{
    Start({ "Synth", "Keys" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03 });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Send("Synth", { 0x04, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "Note On", "SysEx byte:4", "SysEx end byte:247", "Note Off" }));
    EXPECT_EQ(List().Text(4, 1), "Keys");
}

TEST_F(DisplayTickTest, AClockSentInsideAShortSysExIsShownBeforeIt)
{
    // The ALSA sequencer holds the SysEx until its end; the clock overtakes it.
    Start({ "Synth" });
    Send("Synth", { 0xF0, 0x01, 0x02, 0xF8, 0x03, 0x04, 0x05, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Timing Clock", "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2",
        "SysEx byte:3", "SysEx byte:4", "SysEx byte:5", "SysEx end byte:247" }));
}

TEST_F(DisplayTickTest, ClockBytesInsideASysExAreClockRowsAndTheSysExGoesOn)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Synth", { 0xF0, 0xF8, 0x01, 0x02, 0x03, 0xF8, 0x04, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "Timing Clock", "SysEx byte:1", "SysEx byte:2",
        "SysEx byte:3", "Timing Clock", "SysEx byte:4", "SysEx end byte:247" }));
    EXPECT_EQ(Row(5), QStringList({ "5000", "Synth", "Timing Clock", "--", "--", "--" }));
}

TEST_F(DisplayTickTest, ASysExCutShortByANoteOnShowsTheNote)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // PortMidi gets the SysEx's first bytes, then the note
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0x04, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events().last(), "Note On");
    EXPECT_FALSE(monitor->InSysEx(0));
    Send("Synth", { 0x01, 0x02 }); // running status, not SysEx bytes
    Tick();
    EXPECT_EQ(Events().last(), "Note On");
    EXPECT_EQ(List().Text(List().rowCount() - 1, 4), "1 (C# 0)");
}

TEST_F(DisplayTickTest, ANewStartByteInsideASysExStartsANewOne)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0xF0, 0x05, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "SysEx start byte:240", "SysEx byte:5", "SysEx end byte:247" }));
    EXPECT_EQ(List().Text(4, 1), "Synth");
}

TEST_F(DisplayTickTest, AnEndByteInTheFirstPositionEndsTheSysEx)
{
    Start({ "Synth" });
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "SysEx end byte:247" }));
}

TEST_F(DisplayTickTest, AnOverflowIsShownAndReadingGoesOn)
{
    // PortMidi's queue overflows only when nothing reads it while the device
    // sends: the streams are read on this thread, by the tick.
    Start({ "Keys" }, kMacDescription, MidiInputThread::Polling::ByCaller);
    Send("Keys", { 0xF0, 0x01 });
    for (int i = 0; i <= kInputBufferSize; ++i)
        Send("Keys", { 0x02, 0x03, 0x04, 0x05 });
    Send("Keys", { 0x06, 0xF7, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Buffer Overflow", "Note On" })) << "the rest of the lost SysEx is not shown";
    EXPECT_EQ(Row(0), QStringList({ "", "Keys", "Buffer Overflow", "", "", "" }));
    EXPECT_EQ(log.Count("Buffer overflow: Keys"), 1);
}

TEST_F(DisplayTickTest, A64KBDumpBesideANoteStreamArrivesWholeAndInOrder)
{
    Start({ "Synth", "Keys" });
    // The dump as a cable delivers it: in pieces, read by ticks in between.
    std::vector<uint8_t> dump(65536);
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<uint8_t>(i % 128);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    int notes = 0;
    for (size_t sent = 0; sent < dump.size();) {
        const std::vector<uint8_t> piece(dump.begin() + static_cast<long>(sent),
            dump.begin() + static_cast<long>(std::min(dump.size(), sent + 3000)));
        if (!standin::SendIfRoom("Synth", piece)) {
            Tick();
            continue;
        }
        sent += piece.size();
        standin::Send("Keys", { 0x90, static_cast<uint8_t>(notes++ % 128), 0x40 });
    }
    // Until nothing waits, neither in PortMidi's queues nor in the input thread's.
    const auto anyWaiting = [&] {
        bool waiting = standin::QueuedEvents("Synth") + standin::QueuedEvents("Keys") > 0;
        for (const QueuedInputStream& stream : monitor->Streams())
            waiting = waiting || stream.Poll() == 1;
        return waiting;
    };
    while (anyWaiting())
        Tick();

    int row = 0;
    int noteRows = 0;
    size_t byte = 1;
    bool ended = false;
    for (; row < List().rowCount(); ++row) {
        const QString event = List().Text(row, 2);
        if (List().Text(row, 1) == "Keys") {
            ASSERT_EQ(event, "Note On") << "row " << row;
            ++noteRows;
        } else if (event == "SysEx start byte:240") {
            ASSERT_EQ(row, 0);
        } else if (event == "SysEx end byte:247") {
            ASSERT_EQ(byte, dump.size() - 1) << "the end comes after every byte";
            ended = true;
        } else {
            ASSERT_EQ(event, "SysEx byte:" + QString::number(dump[byte])) << "row " << row;
            ++byte;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(noteRows, notes);
    EXPECT_EQ(log.Lines().filter("Buffer overflow").size(), 0);
}

TEST_F(DisplayTickTest, UnderWindowsALongSysExRepaintsAsItArrives)
{
    standin::AddInput("Synth");
    Fakes().countInputDevices = [] { return 1; };
    Start({}, kWindowsDescription);
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    std::vector<uint8_t> dump { 0xF0 };
    dump.resize(120 * 4, 0x11); // 120 events, no end byte
    Send("Synth", dump);
    log.Clear();
    Tick();
    EXPECT_EQ(log.Lines().filter("refresh"), QStringList({ "1st refresh", "2nd+ refresh", "2nd+ refresh" }));
    EXPECT_EQ(log.IndexOf("1st refresh"), 10) << "after the 10th event's log line";
    EXPECT_EQ(List().rowCount(), 480);
}

TEST_F(DisplayTickTest, AStreamThatFailedToOpenReadsAsNoData)
{
    standin::AddInput("Broken");
    standin::AddInput("Keys");
    standin::SetOpenFails("Broken", true);
    Start({});
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Note On" }));
    EXPECT_EQ(List().Text(0, 1), "Keys");
}

TEST_F(DisplayTickTest, RowsKeepTheDeviceNameTheyArrivedWith)
{
    Start({ "Old Keys" });
    Send("Old Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    standin::Unplug("Old Keys");
    standin::AddInput("New Keys");
    monitor->SetupChanged();
    monitor->ScanTimer().Fire();
    Send("New Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(List().Text(0, 1), "Old Keys");
    EXPECT_EQ(List().Text(1, 1), "New Keys");
}

TEST_F(DisplayTickTest, EachNewRowIsScrolledIntoViewButSystemMessagesAreNot)
{
    StartWindow({ "Keys" });
    for (int i = 0; i < 100; ++i)
        Send("Keys", { 0x90, static_cast<uint8_t>(i), 0x40 });
    Tick();
    DataListView* view = window->DataList();
    EXPECT_EQ(view->ScrollPosition(), 100 - view->VisibleRowCount()) << "the last page";
    view->SetScrollPosition(0);
    Send("Keys", { 0xF8 });
    Tick();
    EXPECT_EQ(view->ScrollPosition(), 0);
}

TEST_F(DisplayTickTest, ClearEmptiesTheListAndTheNextRowIsRowZero)
{
    StartWindow({ "Keys" });
    for (int i = 0; i < 50; ++i)
        Send("Keys", { 0xB0, 0x07, static_cast<uint8_t>(i) });
    Tick();
    window->DataList()->SelectRow(10);
    QTest::mouseClick(window->ClearButton(), Qt::LeftButton);
    EXPECT_EQ(List().rowCount(), 0);
    EXPECT_EQ(window->DataList()->SelectedRow(), -1);
    QTest::mouseClick(window->ClearButton(), Qt::LeftButton); // on an empty list: nothing
    Send("Keys", { 0xC0, 0x05 });
    Tick();
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(List().Text(0, 2), "Program Change");
    EXPECT_EQ(window->DataList()->ScrollPosition(), 0);
}

// Pixels of exactly that colour in a rectangle of the picture.
int PixelsOf(const QImage& picture, const QRect& area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

TEST_F(DisplayTickTest, RowsAreDrawnInTheColoursOfTheirTags)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00, 0xB0, 0x07, 0x64, 0xC0, 0x05, 0xE0, 0x00, 0x40 });
    Tick();
    DataListView* view = window->DataList();
    const QImage picture = view->viewport()->grab().toImage();
    const std::vector<std::pair<int, QColor>> rows {
        { 0, QColor(0x06FF06) }, { 1, QColor(0x0C9449) }, { 2, QColor(0x198CDD) }, { 3, QColor(0xFF0000) } };
    for (const auto& [row, colour] : rows) {
        const QRect line(0, view->CellRect(row, 0).top(), view->viewport()->width(), view->rowHeight());
        EXPECT_GT(PixelsOf(picture, line, colour), 5) << "row " << row;
        EXPECT_EQ(PixelsOf(picture, view->CellRect(4, 0), colour), 0) << "pitch bend keeps the default colour";
    }
    EXPECT_EQ(PixelsOf(picture, view->CellRect(3, 5), QColor(0xFF0000)), 0) << "an empty cell shows nothing";
}

TEST_F(DisplayTickTest, CopyPutsTheSelectedRowOnTheClipboardAsTabSeparatedText)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0xB0, 0x07, 0x64 });
    Tick();
    DataListView* view = window->DataList();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(1, 2).center());
    EXPECT_EQ(view->SelectedRow(), 1);
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "5000\tKeys\tControl Change\t1\t7\t100");
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->SelectedRow(), 0);
}

} // namespace

// What was captured, as it leaves the program or stays out of the list.
namespace {

TEST(RowFilter, EachOptionHidesItsRealTimeMessagesAndNothingElse)
{
    const std::vector<std::pair<uint8_t, int>> statuses { // which option hides it: 0 clock, 1 sensing, 2 other, -1 none
        { 0xF8, 0 }, { 0xFE, 1 }, { 0xFA, 2 }, { 0xFB, 2 }, { 0xFC, 2 }, { 0xFF, 2 }, { 0xF9, 2 }, { 0xFD, 2 },
        { 0x90, -1 }, { 0xF0, -1 }, { 0xF2, -1 }, { 0xF6, -1 } };
    for (int option = 0; option < 3; ++option) {
        RowFilter filter { option == 0, option == 1, option == 2 };
        for (const auto& [status, hiddenBy] : statuses) {
            EXPECT_EQ(filter.Hides(DataRow { .status = status }), hiddenBy == option) << option << " " << int(status);
            EXPECT_FALSE(filter.Hides(DataRow { .kind = RowKind::SysExByte, .data1 = status })) << "a SysEx byte is never a message";
        }
    }
    EXPECT_TRUE(RowFilter {}.Hides(DataRow { .status = 0xFE })) << "a first run hides active sensing, as PortMidi does";
    EXPECT_FALSE(RowFilter {}.Hides(DataRow { .status = 0xF8 }));
}

TEST(FollowRule, OnlyTheLastPageWithNoRowChosenAboveItFollows)
{
    // lastPageTop 90: rows 90..99 fill the last page.
    struct Case { int scroll; int selected; bool follows; };
    for (const Case& c : { Case { 90, -1, true }, Case { 89, -1, false }, Case { 0, -1, false }, Case { 90, 95, true },
             Case { 90, 90, true }, Case { 90, 89, false }, Case { 50, 95, false } })
        EXPECT_EQ(FollowsAfterUserMove(c.scroll, 90, c.selected), c.follows) << c.scroll << " " << c.selected;
    EXPECT_TRUE(FollowsAfterUserMove(0, 0, 3)) << "a list shorter than a page always follows";
}

TEST(RowsText, CellsJoinWithTabsOrAsQuotedCommaSeparatedFields)
{
    const QStringList cells { "5000", "Keys, \"Pro\"", "Note On", "1", "60 (C 5)", "" };
    EXPECT_EQ(JoinCells(cells, RowsFormat::TabSeparated), "5000\tKeys, \"Pro\"\tNote On\t1\t60 (C 5)\t");
    EXPECT_EQ(JoinCells(cells, RowsFormat::CommaSeparated), "5000,\"Keys, \"\"Pro\"\"\",Note On,1,60 (C 5),");
    EXPECT_EQ(JoinCells({ "a\nb", "c\rd", "plain" }, RowsFormat::CommaSeparated), "\"a\nb\",\"c\rd\",plain");
    for (const auto& [name, format] : { std::pair { "log.csv", RowsFormat::CommaSeparated }, std::pair { "LOG.CSV", RowsFormat::CommaSeparated },
             std::pair { "log.txt", RowsFormat::TabSeparated }, std::pair { "csv", RowsFormat::TabSeparated },
             std::pair { "log.csv.txt", RowsFormat::TabSeparated } })
        EXPECT_EQ(FormatForFileName(name), format) << name;
}

TEST(RowsText, EveryRowIsWrittenAsShownInUtf8AndAProgressCanStopIt)
{
    DataListModel rows;
    const uint32_t keys = rows.InternDevice("Këys, \"Pro\"");
    rows.AppendRow(DataRow { 5000, keys, RowKind::Message, 0x90, 60, 100 });
    rows.AppendRow(DataRow { 5001, keys, RowKind::SysExStart, 0xF0, 0, 0 });
    rows.AppendRow(DataRow { 0, keys, RowKind::SysExEnd, 0, 0, 0 });
    rows.Publish();
    const auto written = [&](RowsFormat format) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteRows(rows, out, format));
        return out.data();
    };
    EXPECT_EQ(written(RowsFormat::TabSeparated),
        QString("5000\tKëys, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5001\tKëys, \"Pro\"\tSysEx start byte:240\t\t\t\n\t\tSysEx end byte:247\t\t\t\n").toUtf8());
    EXPECT_EQ(written(RowsFormat::CommaSeparated),
        QString("5000,\"Këys, \"\"Pro\"\"\",Note On,1,60 (C 5),100\r\n5001,\"Këys, \"\"Pro\"\"\",SysEx start byte:240,,,\r\n,,SysEx end byte:247,,,\r\n").toUtf8());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int heard = -1;
    EXPECT_FALSE(WriteRows(rows, out, RowsFormat::TabSeparated, [&](int count) { heard = count; return false; }));
    EXPECT_EQ(heard, 3);
}

// Rows as a tick would append them, for gathering SysEx dumps back.
class SysExDumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        a = rows.InternDevice("A");
        b = rows.InternDevice("B");
    }
    void Event(uint32_t device, uint32_t message)
    {
        const SysExEventRows made = RowsForSysExEvent(message, 7, device);
        for (int i = 0; i < made.count; ++i)
            rows.AppendRow(made.rows[static_cast<size_t>(i)]);
    }
    void Note(uint32_t device) { rows.AppendRow(DataRow { 8, device, RowKind::Message, 0x90, 60, 100 }); }
    QByteArray Bytes(std::initializer_list<int> bytes)
    {
        QByteArray out;
        for (int byte : bytes)
            out += static_cast<char>(byte);
        return out;
    }
    DataListModel rows;
    uint32_t a = 0;
    uint32_t b = 0;
};

TEST_F(SysExDumpTest, AnyRowOfADumpGivesTheWholeDumpPastOtherDevicesAndRealTime)
{
    Note(a);
    Event(a, 0x030201F0); // rows 1-4
    Note(b);              // row 5: another device, between two pieces
    rows.AppendRow(DataRow { 9, b, RowKind::Message, 0xF8, 0, 0 }); // B's clock
    Event(a, 0x05F80400); // 0, 4, clock, 5
    Event(a, 0x0000F706); // 6, end
    Note(a);
    const QByteArray whole = Bytes({ 0xF0, 1, 2, 3, 0, 4, 5, 6, 0xF7 });
    for (int row = 1; row < rows.StoredRowCount() - 1; ++row) {
        const auto dump = SysExAround(rows, row);
        const bool sysExRow = rows.Row(row).kind != RowKind::Message;
        ASSERT_EQ(dump.has_value(), sysExRow) << row;
        if (!sysExRow)
            continue;
        EXPECT_EQ(dump->bytes, whole) << row;
        EXPECT_TRUE(dump->Complete()) << row;
    }
    EXPECT_FALSE(SysExAround(rows, 0).has_value());
    EXPECT_FALSE(SysExAround(rows, rows.StoredRowCount()).has_value());
}

TEST_F(SysExDumpTest, ADumpCutShortLostOrStillArrivingIsGivenAsReceivedAndIncomplete)
{
    Event(a, 0x030201F0);
    Note(a); // cuts it short
    auto dump = SysExAround(rows, 2);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 1, 2, 3 }));
    EXPECT_TRUE(dump->hasStart);
    EXPECT_FALSE(dump->hasEnd);

    Event(a, 0x060504F0);
    Event(a, 0x090807F0); // a new start byte cuts the last one short
    dump = SysExAround(rows, rows.StoredRowCount() - 5);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 4, 5, 6 }));
    EXPECT_FALSE(dump->Complete());
    rows.AppendRow(DataRow { 0, a, RowKind::Overflow, 0, 0, 0 });
    dump = SysExAround(rows, rows.StoredRowCount() - 2);
    EXPECT_EQ(dump->bytes, Bytes({ 0xF0, 7, 8, 9 })) << "lost to an overflow";
    EXPECT_FALSE(dump->hasEnd);

    rows.RemoveAllRows(); // the list was cleared in the middle of a dump
    Event(a, 0x0C0B0A00);
    Event(a, 0x00F70E0D);
    dump = SysExAround(rows, 6);
    EXPECT_EQ(dump->bytes, Bytes({ 0, 10, 11, 12, 13, 14, 0xF7 }));
    EXPECT_FALSE(dump->hasStart);
    EXPECT_TRUE(dump->hasEnd);
}

TEST_F(DisplayTickTest, HiddenRealTimeIsReadAndLoggedButGetsNoRowAndLeavesASysExGoing)
{
    Start({ "Synth" });
    monitor->SetFilter(RowFilter { .hideClock = true, .hideActiveSensing = true, .hideOtherRealTime = true });
    standin::SetSequencerHoldsSysEx(false);
    Send("Synth", { 0xF8, 0xFA, 0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF8, 0x02, 0xFC, 0x03, 0xF7, 0xFF });
    Tick();
    Tick(); // the System Reset after the SysEx's end
    EXPECT_EQ(Events(), QStringList({ "Note On", "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3", "SysEx end byte:247" }));
    for (const char* line : { "MIDI: 248 0 0 0", "MIDI: 250 0 0 0", "MIDI: 255 0 0 0" })
        EXPECT_EQ(log.Count(line), 1) << line;

    monitor->SetFilter(RowFilter {});
    Send("Synth", { 0xF8, 0xFA });
    Tick();
    EXPECT_EQ(Events().mid(6), QStringList({ "Timing Clock", "Start" }));
}

TEST_F(DisplayTickTest, ActiveSensingArrivesOnlyOnceItIsNoLongerHidden)
{
    Start({ "Synth" });
    Send("Synth", { 0xFE });
    Tick();
    EXPECT_EQ(List().rowCount(), 0) << "PortMidi filters it, as it does by default";
    EXPECT_TRUE(log.Lines().isEmpty());
    RowFilter shown;
    shown.hideActiveSensing = false;
    monitor->SetFilter(shown);
    Send("Synth", { 0xFE });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Active Sensing" }));
    monitor->ScanTimer().Fire(); // a rebuild's new streams keep the choice
    monitor->SetupChanged();
    monitor->ScanTimer().Fire();
    Send("Synth", { 0xFE });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Active Sensing", "Active Sensing" }));
}

TEST_F(DisplayTickTest, ScrollingUpOrChoosingAnEarlierRowHoldsTheViewUntilTheUserFollowsAgain)
{
    StartWindow({ "Keys" });
    DataListView* view = window->DataList();
    const auto send = [&](int count) {
        for (int i = 0; i < count; ++i)
            Send("Keys", { 0x90, static_cast<uint8_t>(i % 128), 0x40 });
        Tick();
    };
    const auto lastPage = [&] { return List().rowCount() - view->VisibleRowCount(); };
    send(100);
    ASSERT_EQ(view->ScrollPosition(), lastPage());
    EXPECT_TRUE(view->FollowsNewRows());

    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); // as the user pages up
    const int held = view->ScrollPosition();
    EXPECT_FALSE(view->FollowsNewRows());
    send(50);
    EXPECT_EQ(view->ScrollPosition(), held);

    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum); // back to the bottom
    EXPECT_TRUE(view->FollowsNewRows());
    send(10);
    EXPECT_EQ(view->ScrollPosition(), lastPage());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(lastPage(), 2).center()); // the last page's top row
    EXPECT_TRUE(view->FollowsNewRows());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_FALSE(view->FollowsNewRows()) << "a row above the last page is chosen";
    const int reading = view->ScrollPosition();
    send(30);
    EXPECT_EQ(view->ScrollPosition(), reading);

    view->FollowNewRows();
    EXPECT_EQ(view->ScrollPosition(), lastPage());
    send(5);
    EXPECT_EQ(view->ScrollPosition(), lastPage());

    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_FALSE(view->FollowsNewRows());
    QTest::mouseClick(window->ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(view->FollowsNewRows()) << "an empty list follows";
    send(100);
    EXPECT_EQ(view->ScrollPosition(), lastPage());
}

} // namespace
