// The monitor alone: the display tick that drains the MIDI thread's queues
// into captured rows, and the device scan that rebuilds the device set.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "MonitorFixtures.h"
#include "capture/CapturedRows.h"
#include "capture/DataRow.h"
#include "capture/MidiMonitor.h"
#include "capture/TickRequest.h"

namespace {

// The log shows the message's bytes in decimal, 0x90 being 144, with a fourth byte of 0. The row
// shows them decoded: the channel is the status's low digit plus one, and the octave is the note
// divided by twelve, so 60 is C 5.
TEST_F(DisplayTickTest, ANoteOnBecomesOneRowAndOneLogLine)
{
    Start({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI: 144 60 100 0" }));
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(Row(0), QStringList({ "5000", "Keys", "Note On", "1", "60 (C 5)", "100" }));
    EXPECT_EQ(List().Colour(0, 5), CellColour::LightGreen);
}

// The display tick runs while there is something to show: the MIDI thread
// starts it when it queues something, a tick that finds nothing stops it.
// The same whether the MIDI thread waits on a descriptor or on a timer.
class DisplayTickStartTest : public DisplayTickTest, public testing::WithParamInterface<bool> {};

// Each test of the suite runs twice, once for each way the MIDI thread can wait.
INSTANTIATE_TEST_SUITE_P(DescriptorOrTimer, DisplayTickStartTest, testing::Values(true, false),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "WithDescriptor" : "OnATimer"; });

TEST_P(DisplayTickStartTest, TheTickRunsWhileInputArrivesAndStopsAfterATickThatFindsNothing)
{
    standin::OfferDescriptor(GetParam());
    Start({ "Keys" });
    using Mode = Timer::RunMode;
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Mode::Off) << "nothing arrived yet";
    // The second note matters most: the timer went off after the first, and a new arrival has to
    // get the display going again.
    for (const uint8_t note : { 60, 62 }) {
        const int rowsBefore = List().Count();
        Send("Keys", { 0x90, note, 0x64 });
        // No test tick is called here. Waiting runs the event loop, and the monitor must show the
        // note by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return List().Count() == rowsBefore + 1; }, 2000)) << "note " << int { note };
        EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->DisplayTimer().runMode() == Mode::Off; }, 2000))
            << "the tick goes on with nothing to show";
    }
    EXPECT_EQ(Events(), QStringList({ "Note On", "Note On" }));
}

// A lone message after a quiet spell (a clock's tick) is shown by the tick
// its arrival asks for, and no timer wakes the window again for nothing;
// messages that keep coming are gathered every 20 ms, not a tick each.
TEST_P(DisplayTickStartTest, ALoneMessageTakesOneTickAndInputThatGoesOnWaitsForTheTimer)
{
    standin::OfferDescriptor(GetParam());
    Start({ "Keys" });
    // A quiet spell of two display periods, so that the note below counts as a lone message.
    QTest::qWait(40);
    Send("Keys", { 0x90, 60, 0x64 });
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().Count() == 1; }, 2000));
    // Checked right after the row appeared: the tick that showed it must not have left the timer
    // running.
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off) << "a timer would wake the window for nothing";

    // The signal stands in for the ticks that showed something, which can't be counted directly.
    QSignalSpy ticksThatScrolled(monitor, &MidiMonitor::ScrollTo);
    QElapsedTimer sending;
    sending.start();
    for (uint8_t note = 0; note < 40; ++note) {
        Send("Keys", { 0x90, note, 0x64 });
        // Lets the event loop run between notes. Without it all forty could pile up before the
        // first tick, and the count below would prove nothing.
        QTest::qWait(1);
    }
    // The lone note and the forty after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().Count() == 41; }, 2000));
    // One tick for each period that passed, plus two for the ends. If the sending took 60 ms at a
    // period of 20 ms, five ticks are allowed, far fewer than one for each note.
    const qint64 periods = sending.elapsed() / monitor->DisplayTimer().period() + 2;
    EXPECT_LE(ticksThatScrolled.count(), periods) << "forty notes over " << sending.elapsed() << " ms";
}

// The first message queued makes the request and those after it add nothing, so a burst costs one
// call. Rearm belongs at the start of a tick, before the queues are read: done afterwards, a
// message queued in between would have asked for nothing and would be left waiting.
TEST(TickRequest, TheInputThreadAsksOnceUntilTheNextTickBegins)
{
    int asked = 0;
    TickRequest request([&] { ++asked; });
    request.InputQueued();
    request.InputQueued();
    EXPECT_EQ(asked, 1);
    request.Rearm();
    request.InputQueued();
    request.InputQueued();
    EXPECT_EQ(asked, 2);
}

TEST_F(DisplayTickTest, TheLogLineShowsTheFourBytes)
{
    Start({ "Keys" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Keys", { 0x90, 0x3C, 0x64, 0xF0, 0x01, 0x02, 0x03, 0x04 });
    Tick();
    // One line for each word PortMidi hands over. The byte 0x04 would open a second word of the
    // SysEx, which is not full yet, so it has no line.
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
    // Both modes are tried because each hides one mistake: from Off a tick could start the scan,
    // from Repeating it could stop it.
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
    // Each round gives six rows, one for the note, four for the open SysEx and one for its F7, and
    // there are two rounds.
    EXPECT_EQ(List().Count(), 12);
}

// PortMidi stamps some kinds of message a millisecond early; rows of one
// device never go back in time, across a rebuild included.
TEST_F(DisplayTickTest, ADevicesTimeNeverGoesBack)
{
    Start({ "Keys", "Pads" });
    standin::SetTime(100);
    Send("Keys", { 0x90, 0x3C, 0x64 });
    // The clock is set back on purpose, to give the later message the earlier stamp.
    standin::SetTime(99);
    Send("Keys", { 0xF3, 0x05 });
    Send("Pads", { 0x99, 0x24, 0x64 }); // another device keeps its own time
    Tick();
    // SetupChanged only marks the rebuild as due; firing the scan timer carries it out, with new
    // streams for both devices.
    monitor->SetupChanged();
    monitor->ScanTimer().Fire();
    standin::SetTime(98);
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Tick();
    QStringList times;
    for (int row = 0; row < List().Count(); ++row)
        times << List().Text(row, 1) + "@" + List().Text(row, 0);
    // 99 and 98 are raised to 100, the latest time of Keys, and that time has to survive the
    // change of streams. The first row of Pads keeps its 99 although it stands below a 100: times
    // are held back for each device, not over the whole list.
    EXPECT_EQ(times, QStringList({ "Keys@100", "Keys@100", "Pads@99", "Keys@100" }));
}

// Within a tick the rows are not sorted by time: everything waiting on the first stream is shown,
// then everything on the second. A@20 therefore stands above B@10.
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
    for (int row = 0; row < List().Count(); ++row)
        order << List().Text(row, 1) + "@" + List().Text(row, 0);
    EXPECT_EQ(order, QStringList({ "A@20", "B@10", "B@30" }));
}

// The stream's turn ends with the F7, even when more is waiting, so the note sent right behind it
// is missing from the first tick's rows.
TEST_F(DisplayTickTest, ASysExReadInOneTickEndsTheStreamForThatTick)
{
    Start({ "Synth" });
    Send("Synth", { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x02, 0x00, 0x01, 0xF7, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:67", "SysEx byte:16", "SysEx byte:76",
        "SysEx byte:0", "SysEx byte:0", "SysEx byte:126", "SysEx byte:0", "SysEx byte:2", "SysEx byte:0",
        "SysEx byte:1", "SysEx end byte:247" }));
    // Only the row of the start byte carries the time and the device; the rows of the bytes after
    // it leave both empty.
    EXPECT_EQ(Row(0), QStringList({ "5000", "Synth", "SysEx start byte:240", "", "", "" }));
    EXPECT_EQ(Row(1), QStringList({ "", "", "SysEx byte:67", "", "", "" }));
    // Twelve bytes at four to a word.
    EXPECT_EQ(log.Lines().size(), 3);
    Tick();
    EXPECT_EQ(List().Text(12, 2), "Note On") << "what waited behind the SysEx comes with the next tick";
}

// The second piece begins with 0x04, which is no status. Only the state remembered from the tick
// before tells that its four bytes go on with the SysEx.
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
    // The F7 has to clear that state, or the next message of this device would be taken for more
    // of the SysEx.
    EXPECT_FALSE(monitor->Devices()[0].InSysEx());
}

// Whether a SysEx is open is remembered for each stream. With one state for all, the note of Keys
// would be read as bytes of the SysEx that Synth left open.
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
    // In the second tick the rest of the SysEx comes before the Note Off, though it was sent after
    // it: Synth is the first stream.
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

// Here the clocks travel inside the SysEx's own words, F0 F8 01 02 and 03 F8 04 F7, so each byte
// has to be looked at by itself. A clock gets its own row where it stands and must not close the
// SysEx.
TEST_F(DisplayTickTest, ClockBytesInsideASysExAreClockRowsAndTheSysExGoesOn)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    Send("Synth", { 0xF0, 0xF8, 0x01, 0x02, 0x03, 0xF8, 0x04, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "Timing Clock", "SysEx byte:1", "SysEx byte:2",
        "SysEx byte:3", "Timing Clock", "SysEx byte:4", "SysEx end byte:247" }));
    // A clock's row has its time and device even between byte rows that have neither, and dashes
    // where there is no channel or data.
    EXPECT_EQ(Row(5), QStringList({ "5000", "Synth", "Timing Clock", "--", "--", "--" }));
}

// A SysEx can end without an F7: any status byte that isn't real-time breaks it off. The note must
// be shown and the state cleared.
TEST_F(DisplayTickTest, ASysExCutShortByANoteOnShowsTheNote)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // PortMidi gets the SysEx's first bytes, then the note
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0x04, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events().last(), "Note On");
    EXPECT_FALSE(monitor->Devices()[0].InSysEx());
    Send("Synth", { 0x01, 0x02 }); // running status, not SysEx bytes
    Tick();
    EXPECT_EQ(Events().last(), "Note On");
    // The two data bytes take up the status 0x90 again, so they read as note 1 with velocity 2.
    // Had the SysEx still been open, they would have become byte rows.
    EXPECT_EQ(List().Text(List().Count() - 1, 4), "1 (C# 0)");
}

TEST_F(DisplayTickTest, ANewStartByteInsideASysExStartsANewOne)
{
    Start({ "Synth" });
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    // The second F0 is the first byte of the second word. The first SysEx gets no end row, since
    // no F7 came for it.
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0xF0, 0x05, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "SysEx start byte:240", "SysEx byte:5", "SysEx end byte:247" }));
    // The new start row names its device again, which shows it is treated as a message of its own.
    EXPECT_EQ(List().Text(4, 1), "Synth");
}

TEST_F(DisplayTickTest, AnEndByteInTheFirstPositionEndsTheSysEx)
{
    Start({ "Synth" });
    // The first four bytes fill a word, so the F7 stands alone at the start of the next, where a
    // status byte would be.
    Send("Synth", { 0xF0, 0x01, 0x02, 0x03, 0xF7 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3",
        "SysEx end byte:247" }));
}

TEST_F(DisplayTickTest, AnOverflowIsShownAndReadingGoesOn)
{
    // PortMidi's queue overflows only when nothing reads it while the device
    // sends: the streams are read on this thread, by the tick.
    Start({ "Keys" }, kMacDescription, PortMidiThread::Polling::ByCaller);
    Send("Keys", { 0xF0, 0x01 });
    // One piece more than the queue has places for, each with the four bytes of a word, so the
    // queue can't hold them.
    for (int i = 0; i <= kInputBufferSize; ++i)
        Send("Keys", { 0x02, 0x03, 0x04, 0x05 });
    Send("Keys", { 0x06, 0xF7, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Buffer Overflow", "Note On" })) << "the rest of the lost SysEx is not shown";
    // An overflow names its device but has no time.
    EXPECT_EQ(Row(0), QStringList({ "", "Keys", "Buffer Overflow", "", "", "" }));
    EXPECT_EQ(log.Count("Buffer overflow: Keys"), 1);
}

TEST_F(DisplayTickTest, A64KBDumpBesideANoteStreamArrivesWholeAndInOrder)
{
    Start({ "Synth", "Keys" });
    // The dump as a cable delivers it: in pieces, read by ticks in between.
    std::vector<uint8_t> dump(65536);
    // Data bytes must stay below 0x80, or they would count as status bytes and cut the dump short.
    // The ends are overwritten afterwards.
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<uint8_t>(i % 128);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    int notes = 0;
    for (size_t sent = 0; sent < dump.size();) {
        const std::vector<uint8_t> piece(dump.begin() + static_cast<long>(sent),
            dump.begin() + static_cast<long>(std::min(dump.size(), sent + 3000)));
        // When there is no room, nothing counts as sent: a tick makes space and the same piece is
        // tried again.
        if (!standin::SendIfRoom("Synth", piece)) {
            Tick();
            continue;
        }
        sent += piece.size();
        // One note after each piece that went in: 65536 bytes in pieces of 3000 make 22 notes.
        standin::Send("Keys", { 0x90, static_cast<uint8_t>(notes++ % 128), 0x40 });
    }
    // Until nothing waits, neither in PortMidi's queues nor in the MIDI thread's.
    const auto anyWaiting = [&] {
        // PortMidi's queues are looked at first, since events move from there to the MIDI thread's
        // queues. One that moves between the two looks is still found by the second; in the other
        // order it could be missed.
        const bool waiting = standin::QueuedEvents("Synth") + standin::QueuedEvents("Keys") > 0;
        return waiting || monitor->Devices().AnyQueued();
    };
    while (anyWaiting())
        Tick();

    int row = 0;
    int noteRows = 0;
    // Byte 0 is the F0, which has its own branch below, so the comparison starts with byte 1.
    size_t byte = 1;
    bool ended = false;
    for (; row < List().Count(); ++row) {
        const QString event = List().Text(row, 2);
        // The notes are told apart by their device: the byte rows of the SysEx have that column
        // empty. They may fall anywhere among the dump's rows without disturbing the count of its
        // bytes.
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
    // Checked apart from the loop, which would finish without complaint if the end byte never
    // came.
    EXPECT_TRUE(ended);
    EXPECT_EQ(noteRows, notes);
    EXPECT_EQ(log.Lines().filter("Buffer overflow").size(), 0);
}

TEST_F(DisplayTickTest, UnderWindowsALongSysExRepaintsAsItArrives)
{
    standin::AddInput("Synth");
    // Under Windows the scan goes by this count, so it has to match the one input added above.
    Fakes().countInputDevices = [] { return 1; };
    Start({}, kWindowsDescription);
    standin::SetSequencerHoldsSysEx(false); // the SysEx reaches PortMidi in the pieces sent
    std::vector<uint8_t> dump { 0xF0 };
    // The F0 stays in front and 479 bytes of 0x11 follow, 480 in all, or 120 words of four.
    dump.resize(120 * 4, 0x11); // 120 events, no end byte
    Send("Synth", dump);
    // Drops the lines logged while starting, so that the positions checked below count from the
    // first event.
    log.Clear();
    Tick();
    EXPECT_EQ(log.Lines().filter("refresh"), QStringList({ "1st refresh", "2nd+ refresh", "2nd+ refresh" }));
    // Positions 0 to 9 are the lines of the first ten events.
    EXPECT_EQ(log.IndexOf("1st refresh"), 10) << "after the 10th event's log line";
    EXPECT_EQ(List().Count(), 480);
}

TEST_F(DisplayTickTest, AStreamThatFailedToOpenReadsAsNoData)
{
    standin::AddInput("Broken");
    standin::AddInput("Keys");
    // Set before Start, so that the very first attempt to open the input fails.
    standin::SetOpenFails("Broken", true);
    Start({});
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    // The failed stream comes first in the list, and must not keep the tick from reading the one
    // after it.
    EXPECT_EQ(Events(), QStringList({ "Note On" }));
    EXPECT_EQ(List().Text(0, 1), "Keys");
}

// After the rebuild another device stands in the place the old one had. A row that looked its name
// up by place would now be shown under the wrong name.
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

// The filter works on the view, not on the capture: hidden rows are stored and logged as usual, so
// clearing it can bring them back in their places.
TEST_F(DisplayTickTest, HiddenRealTimeIsCapturedAndLoggedOutOfSightLeavesASysExGoingAndComesBack)
{
    Start({ "Synth" });
    ViewFilter realTimeHidden;
    realTimeHidden.SetKindHidden(ViewFilter::Kind::TimingClock, true);
    realTimeHidden.SetKindHidden(ViewFilter::Kind::OtherRealTime, true);
    monitor->View().SetFilter(realTimeHidden);
    standin::SetSequencerHoldsSysEx(false);
    Send("Synth", { 0xF8, 0xFA, 0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF8, 0x02, 0xFC, 0x03, 0xF7, 0xFF });
    Tick();
    Tick(); // the System Reset after the SysEx's end
    EXPECT_EQ(Events(), QStringList({ "Note On", "SysEx start byte:240", "SysEx byte:1", "SysEx byte:2", "SysEx byte:3", "SysEx end byte:247" }));
    // Two clocks were sent, but the second travels inside a word of the SysEx and has no line of
    // its own, hence one.
    for (const char* line : { "MIDI: 248 0 0 0", "MIDI: 250 0 0 0", "MIDI: 255 0 0 0" })
        EXPECT_EQ(log.Count(line), 1) << line;
    // Two real-time messages, the note, seven rows for the SysEx with its clock and its Stop, and
    // the System Reset.
    EXPECT_EQ(monitor->Rows().Count(), 11) << "every message is captured";

    monitor->View().SetFilter(ViewFilter {});
    EXPECT_EQ(Events(), QStringList({ "Timing Clock", "Start", "Note On", "SysEx start byte:240", "SysEx byte:1", "Timing Clock",
                            "SysEx byte:2", "Stop", "SysEx byte:3", "SysEx end byte:247", "System Reset" }))
        << "what was hidden comes back in its place";
    Send("Synth", { 0xF8, 0xFA });
    Tick();
    // The eleven rows already compared above are skipped.
    EXPECT_EQ(Events().mid(11), QStringList({ "Timing Clock", "Start" }));
}

TEST_F(DisplayTickTest, ActiveSensingArrivesOnlyOnceItIsNoLongerHidden)
{
    Start({ "Synth" });
    Send("Synth", { 0xFE });
    Tick();
    EXPECT_EQ(List().Count(), 0) << "PortMidi filters it, as it does by default";
    EXPECT_TRUE(log.Lines().isEmpty());
    // Takes effect on the streams that are already open: the next byte arrives with no rebuild in
    // between.
    monitor->SetActiveSensingRead(true);
    Send("Synth", { 0xFE });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Active Sensing" }));
    monitor->ScanTimer().Fire(); // a rebuild's new streams keep the choice
    monitor->SetupChanged();
    monitor->ScanTimer().Fire();
    Send("Synth", { 0xFE });
    Tick();
    // The second row came through the new streams, so the choice has to be kept by the monitor and
    // applied again when it opens them.
    EXPECT_EQ(Events(), QStringList({ "Active Sensing", "Active Sensing" }));
}

TEST_F(DeviceScanTest, MacFirstTickOpensOneStreamPerInputInDeviceOrder)
{
    // Inputs and outputs are mixed: the inputs have PortMidi's numbers 1, 2 and 4, the outputs 0
    // and 3. A place in one of the monitor's lists is therefore not a device number.
    PlugFiveDevices();
    Start(kMacDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(DeviceNames(), QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(monitor->Devices().Size(), 3u);
    EXPECT_EQ(standin::OpenStreamCount(), 3);
    EXPECT_FALSE(monitor->RebuildPending());
    EXPECT_EQ(log.Lines(), QStringList({ "mac device list changed" }));
    // The outputs are listed with PortMidi's device numbers, for sending to.
    ASSERT_EQ(monitor->Outputs().size(), 2u);
    EXPECT_EQ(monitor->Outputs()[0].name, "Out 1");
    EXPECT_EQ(monitor->Outputs()[0].device, 0);
    EXPECT_EQ(monitor->Outputs()[1].name, "Out 2");
    EXPECT_EQ(monitor->Outputs()[1].device, 3);

    // Stream k belongs to name k.
    standin::Send("In B", { 0x90, 0x3C, 0x64 });
    // Reads PortMidi's queues once into those of the monitor, and leaves the entry there. That
    // makes it possible to see which stream got it before DisplayTick takes it out.
    monitor->Midi().PollOnce();
    EXPECT_FALSE(monitor->Devices()[0].HasEntry());
    EXPECT_TRUE(monitor->Devices()[1].HasEntry());
    monitor->DisplayTick();
    ASSERT_EQ(monitor->Rows().Count(), 1);
    EXPECT_EQ(monitor->Rows().Text(0, 1), "In B");
    EXPECT_EQ(monitor->Rows().Text(0, 2), "Note On");
}

// With the Mac description the scan does not look for changes: it rebuilds when one was reported.
// The count of PortMidi's initialisations shows whether a rebuild took place.
TEST_F(DeviceScanTest, MacTickWithoutAPendingChangeDoesNothing)
{
    PlugFiveDevices();
    Start(kMacDescription);
    Tick();
    const int initialisations = standin::InitializeCount();
    standin::AddInput("In D");
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
    EXPECT_TRUE(log.Lines().isEmpty());

    monitor->SetupChanged();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C", "In D" }));
    EXPECT_FALSE(monitor->RebuildPending());
}

TEST_F(DeviceScanTest, RebuildsReplaceRowsAndStreamsInsteadOfAddingToThem)
{
    PlugFiveDevices();
    Start(kMacDescription);
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        monitor->SetupChanged();
        Tick();
    }
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));
    EXPECT_EQ(monitor->Devices().Size(), 3u);
    EXPECT_EQ(DeviceNames().size(), 3);
    // Rows and names could be right while old streams stayed open, so the open streams are counted
    // as well.
    EXPECT_EQ(standin::OpenStreamCount(), 3) << "every old stream was closed";
}

// The failed input keeps an entry in the device set, so that place k goes on meaning name k. It is
// there but unopened, and reading it gives nothing.
TEST_F(DeviceScanTest, MacDeviceThatFailsToOpenIsShownNotAvailableAndKeepsItsPlace)
{
    PlugFiveDevices();
    standin::SetOpenFails("In B", true);
    Start(kMacDescription);
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B (Not Available)", "In C" }));
    EXPECT_EQ(DeviceNames(), QStringList({ "In A", "In B", "In C" }));
    ASSERT_EQ(monitor->Devices().Size(), 3u);
    EXPECT_FALSE(monitor->Devices()[1].Opened());
    EXPECT_FALSE(monitor->Devices()[1].HasEntry()) << "an unopened device never gives data";
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    EXPECT_EQ(log.Lines().filter("OpenInput").size(), 0);
}

// Unlike with the Mac description, an input that fails to open gets a row but no entry, so the
// device set is shorter than the list and the places after it move up.
TEST_F(DeviceScanTest, WindowsFirstTickLogsEachOpenAndListsFailuresWithoutStreams)
{
    PlugFiveDevices();
    standin::SetOpenFails("In B", true);
    SetWindowsInputCount(3);
    Start(kWindowsDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B (Not Available)", "In C" }));
    EXPECT_EQ(DeviceNames(), QStringList({ "In A", "In C" }));
    EXPECT_EQ(monitor->Devices().Size(), 2u);
    EXPECT_EQ(standin::OpenStreamCount(), 2);
    // The number kept is the input count less one, as in the logged MIDI_Devices line: three
    // inputs give 2.
    EXPECT_EQ(monitor->LastWindowsDevice(), 2);
    // The number before OpenInput is PortMidi's; 3 is left out because it is an output.
    EXPECT_EQ(log.Lines(),
        QStringList({ "MIDI_Devices: 2", "1, OpenInput return: 0", "new name: In A", "2, OpenInput return: -10000",
            "4, OpenInput return: 0", "new name: In C" }));
}

TEST_F(DeviceScanTest, WindowsRebuildsOnlyWhenTheInputCountChanges)
{
    PlugFiveDevices();
    SetWindowsInputCount(3);
    Start(kWindowsDescription);
    Tick();
    const int initialisations = standin::InitializeCount();
    log.Clear();
    standin::Unplug("In A");
    standin::AddInput("In Z"); // another device, same count: not noticed
    Tick();
    // The count is logged on each scan, whether or not a rebuild follows.
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: 2" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
    EXPECT_EQ(Rows(), QStringList({ "In A", "In B", "In C" }));

    SetWindowsInputCount(4);
    standin::AddInput("In Y");
    Tick();
    // The exchange of In A for In Z, passed over before, comes in together with In Y: a rebuild
    // reads the whole set anew.
    EXPECT_EQ(Rows(), QStringList({ "In B", "In C", "In Z", "In Y" }));
    EXPECT_EQ(monitor->LastWindowsDevice(), 3);
}

// No inputs give -1, which is remembered like any other count. The second tick finds the same
// value and leaves PortMidi alone.
TEST_F(DeviceScanTest, WindowsWithoutAnyInputBuildsAnEmptyListOnce)
{
    SetWindowsInputCount(0);
    Start(kWindowsDescription);
    log.Clear();
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: -1" }));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(monitor->Devices().Empty());
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off) << "nothing to show";
    const int initialisations = standin::InitializeCount();
    Tick();
    EXPECT_EQ(log.Lines(), QStringList({ "MIDI_Devices: -1", "MIDI_Devices: -1" }));
    EXPECT_EQ(standin::InitializeCount(), initialisations);
}

// Off during a rebuild; after it, off until a device sends something. What
// the old streams queued before the rebuild is shown by the rebuild itself.
TEST_F(DeviceScanTest, TheDisplayTimerIsOffDuringARebuildAndWaitsForInputAfterIt)
{
    PlugFiveDevices();
    Start(kMacDescription);
    std::vector<Timer::RunMode> modesDuringRebuild;
    // PortMidi is initialised in the middle of a rebuild, so this records the timer's mode at that
    // moment.
    standin::OnInitialize([&] { modesDuringRebuild.push_back(monitor->DisplayTimer().runMode()); });
    // Switched on by hand, so that the Off recorded below must come from the rebuild.
    monitor->DisplayTimer().setRunMode(Timer::RunMode::Repeating);
    Tick();
    // Removed before the test ends, as the callback writes to a local vector.
    standin::OnInitialize(nullptr);
    // One entry also means that one rebuild initialises PortMidi once.
    EXPECT_EQ(modesDuringRebuild, std::vector<Timer::RunMode> { Timer::RunMode::Off });
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off);
    ASSERT_TRUE(standin::Send("In B", { 0x90, 0x3C, 0x64 }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->Rows().Count() == 1; }, 2000));
}

TEST_F(DeviceScanTest, EveryTickSetsTheScanPeriodToOneSecond)
{
    for (const QString& description : { kMacDescription, kWindowsDescription }) {
        Start(description);
        Tick(); // the first scan's rebuild; the next finds no change under either flavour
        // A period that can't be mistaken for the expected one: if the tick left it alone, 20
        // would remain.
        monitor->ScanTimer().setPeriod(20);
        Tick();
        EXPECT_EQ(monitor->ScanTimer().period(), 1000);
        // Each description gets a monitor started afresh, with nothing carried over from the one
        // before.
        Stop();
    }
}

TEST_F(DeviceScanTest, TheFirstScanRunsByItselfShortlyAfterTheMonitorIsCreated)
{
    standin::AddInput("In A");
    Start(kMacDescription);
    // Nothing has arrived and no device is open yet, so only the scan timer can bring about what
    // follows.
    EXPECT_EQ(monitor->DisplayTimer().runMode(), Timer::RunMode::Off);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList({ "In A" }); }, 2000));
    EXPECT_EQ(monitor->ScanTimer().period(), 1000);
}

// "Rescan Devices" rebuilds at once under either flavour, as a set-up change
// does, even where the Windows device count did not change; while the
// devices are given back it waits for the scan that takes them again.
TEST_F(DeviceScanTest, ARescanRebuildsNowUnderEitherFlavourButNotWhileReleased)
{
    for (const QString& description : { kMacDescription, kWindowsDescription }) {
        // The second round must not find the inputs that the first one plugged in.
        standin::Reset();
        standin::AddInput("In A");
        SetWindowsInputCount(1);
        Start(description);
        Tick();
        standin::AddInput("In B"); // the Windows count stays 1: no scan would see it
        // Neither flavour reacts: no change was reported for the one, and the count is still 1 for
        // the other.
        Tick();
        ASSERT_EQ(Rows(), QStringList({ "In A" })) << description.toStdString();
        const int initialisations = standin::InitializeCount();
        monitor->Rescan();
        // Compared directly after the call, with no tick between: Rescan does its rebuild before
        // it returns.
        EXPECT_EQ(standin::InitializeCount(), initialisations + 1) << description.toStdString();
        EXPECT_EQ(Rows(), QStringList({ "In A", "In B" })) << description.toStdString();
        EXPECT_EQ(monitor->ScanTimer().period(), 1000);

        // From here on the devices may be wanted elsewhere, so a Rescan must neither initialise
        // PortMidi nor open a stream.
        monitor->Release();
        const int released = standin::InitializeCount();
        monitor->Rescan();
        EXPECT_EQ(standin::InitializeCount(), released) << "released devices stay free";
        EXPECT_EQ(standin::OpenStreamCount(), 0);
        Stop();
    }
}

} // namespace
