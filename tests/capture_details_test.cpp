// What the inspector is told about a row, and the live timing and channel
// state kept as rows arrive: the parameter in effect at a row, the MSB
// before an LSB, time code from Quarter Frames, SysEx gathered whole, the
// time since earlier messages; a clock's tempo and steadiness, transport,
// active sensing, message rate, losses.

#include <QDateTime>
#include <gtest/gtest.h>
#include <cmath>

#include "TestMessages.h"
#include "capture/CaptureStore.h"
#include "capture/CapturedRows.h"
#include "capture/DeviceTiming.h"
#include "capture/LiveState.h"
#include "capture/RowDetails.h"

namespace {

// Messages as the monitor's stage hands them on: to the live state and the rows.
class InspectTest : public testing::Test {
protected:
    // Both devices are interned before a test begins, so keys and pads hold two different numbers
    // and neither test body has to care which.
    void SetUp() override
    {
        keys = rows.InternDevice(QStringLiteral("Keys"));
        pads = rows.InternDevice(QStringLiteral("Pads"));
    }
    // Returns the message's first row.
    int Add(const ::Message& message)
    {
        // Read before the stage takes the message: the count is then the index of the row about to
        // be added. Afterwards it would be past the message's last row, and a SysEx fills several.
        const int first = rows.Count();
        store.Stage().Take(message);
        return first;
    }
    // Inside this class the name hides the type of the same name, which is why Add writes its
    // parameter as ::Message. Tests that don't care about time leave every message at 100.
    int Message(uint32_t device, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0, int32_t when = 100)
    {
        return Add(ShortMessage(when, device, status, data1, data2));
    }
    // A SysEx: its F0, its data bytes, and its F7 unless `ended` is false (still arriving).
    int SysEx(uint32_t device, std::initializer_list<int> body, int32_t when = 100, bool ended = true)
    {
        // The F0 goes in first, so the row at first + k shows byte k of the message: first + 1 is
        // the first data byte.
        std::vector<uint8_t> bytes { 0xF0 };
        for (const int byte : body)
            bytes.push_back(static_cast<uint8_t>(byte));
        if (ended)
            bytes.push_back(0xF7);
        return Add(MessageOf(when, device, bytes));
    }
    // The lines are joined so that one search covers the whole text, whichever line holds the
    // words.
    QString Meaning(int row) { return InspectInspection(row).meaning.join(QLatin1Char('\n')); }
    // The details are worked out anew at each call from the rows and the live state as they are
    // now. A row number outside the list may be passed too.
    RowDetails InspectInspection(int row) { return DetailsOfRow(rows, live, row); }
    // The message a row shows, by its number.
    int Id(int row) const { return rows.Row(row).message; }

    // Must stay above rows and live: they are references taken from it, and members are
    // initialised in the order they are declared.
    CaptureStore store;
    CapturedRows& rows = store.Rows();
    const LiveState& live = store.Live();
    uint32_t keys = 0;
    uint32_t pads = 0;
};

// Controllers 99 and 98 choose an NRPN, 101 and 100 an RPN; controllers 6 and 38 then set the MSB
// and LSB of whatever is chosen. A data entry row therefore means nothing by itself: the choice
// has to be looked up before that row, on the same device and channel.
TEST_F(InspectTest, DataEntryIsReadWithTheParameterChosenBeforeItsRowOnItsDeviceAndChannel)
{
    Message(keys, 0xB0, 99, 1);  // NRPN 1/8 on channel 1
    Message(keys, 0xB0, 98, 8);
    Message(pads, 0xB0, 101, 0); // another device chooses RPN 0/0: not ours
    Message(pads, 0xB0, 100, 0);
    Message(keys, 0xB1, 101, 0); // another channel of ours: not ours either
    Message(keys, 0xB1, 100, 0);
    const int msb = Message(keys, 0xB0, 6, 64);
    const int lsb = Message(keys, 0xB0, 38, 5);
    Message(keys, 0xB0, 101, 0); // later the channel chooses RPN 0/0
    Message(keys, 0xB0, 100, 0);
    const int bend = Message(keys, 0xB0, 6, 12);
    const int padsEntry = Message(pads, 0xB0, 6, 2);

    // An MSB alone counts as 64 x 128 = 8192. The LSB row that follows adds its 5 to it and gives
    // 8197.
    EXPECT_TRUE(Meaning(msb).contains(QStringLiteral("Sets NRPN 1/8: 8192 (MSB 64)"))) << Meaning(msb).toStdString();
    EXPECT_TRUE(Meaning(lsb).contains(QStringLiteral("Sets NRPN 1/8: 8197 (14-bit 8197)"))) << Meaning(lsb).toStdString();
    EXPECT_TRUE(Meaning(bend).contains(QStringLiteral("Sets RPN 0/0 Pitch Bend Sensitivity: 12 semitones"))) << Meaning(bend).toStdString();
    // Pads made its choice long before and Keys has chosen twice around it, yet the entry still
    // goes to RPN 0/0 of Pads.
    EXPECT_TRUE(Meaning(padsEntry).contains(QStringLiteral("Sets RPN 0/0 Pitch Bend Sensitivity: 2 semitones")));
    // Inspecting the earlier rows again after the later choice still reads them as they were.
    EXPECT_TRUE(Meaning(msb).contains(QStringLiteral("NRPN 1/8")));

    // Both parameters are listed though RPN 0/0 was chosen last, so a new choice must not drop the
    // values set under an earlier one.
    const QStringList channels = live.ChannelLines(rows);
    EXPECT_TRUE(channels.join('\n').contains(QStringLiteral("Keys, channel 1: ")));
    EXPECT_TRUE(channels.join('\n').contains(QStringLiteral("NRPN 1/8 = 8197"))) << channels.join('\n').toStdString();
    EXPECT_TRUE(channels.join('\n').contains(QStringLiteral("RPN 0/0 Pitch Bend Sensitivity = 12 semitones"))) << channels.join('\n').toStdString();
}

// Controllers 32 to 63 carry the LSB of controllers 0 to 31, so 33 completes controller 1: 100 x
// 128 + 16 = 12816. With the MSB of Pads it would come out as 3 x 128 + 16 = 400.
TEST_F(InspectTest, AnLsbIsCombinedWithItsDevicesMsbAndQuarterFramesWithThoseBeforeThem)
{
    Message(keys, 0xB2, 1, 100);
    Message(pads, 0xB2, 1, 3); // another device's MSB comes between
    const int lsb = Message(keys, 0xB2, 33, 16);
    EXPECT_TRUE(Meaning(lsb).contains(QStringLiteral("14-bit value: 12816 (MSB 100 from controller 1, LSB 16)"))) << Meaning(lsb).toStdString();

    // 01:02:03:04 at 25 fps; a clock and another device's frames in between.
    int last = -1;
    // The high digit of each byte is the piece's number, the low one its value, with the low half
    // of each field first: frames 4, seconds 3, minutes 2, hours 1. In the last, 0x72, the 2 holds
    // the rate bits for 25 fps and a zero for the hours' top bit.
    for (const int piece : { 0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72 }) {
        last = Message(keys, 0xF1, static_cast<uint8_t>(piece));
        Message(keys, 0xF8);
        // Pads sends piece 0 with value 0. If the two devices shared one set of pieces, this would
        // wipe out the 4 frames of Keys.
        Message(pads, 0xF1, 0x00);
    }
    EXPECT_TRUE(Meaning(last).contains(QStringLiteral("Time code: 01:02:03:04 at 25 fps"))) << Meaning(last).toStdString();
    // Each turn adds three rows, so last - 3 is the seventh piece of Keys. It must not borrow the
    // eighth, which came after it.
    EXPECT_TRUE(Meaning(last - 3).contains(QStringLiteral("known once pieces 0 to 7")));
    EXPECT_EQ(live.Find(keys)->timing.LatestTimeCode()->Text(), "01:02:03:04 at 25 fps");
}

// The bytes of one SysEx lie on many rows, and choosing a row in the middle has to give the same
// bytes, meaning and times as choosing the first.
TEST_F(InspectTest, ASysExIsInspectedWholeFromAnyOfItsRows)
{
    Message(keys, 0x90, 60, 100, 80);
    // Identity Reply from Roland, with a clock of another device inside it.
    const int start = SysEx(keys, { 0x7E, 0x10, 0x06, 0x02, 0x41, 0x2A, 0x01, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00 }, 95);
    const RowDetails atStart = InspectInspection(start);
    const RowDetails inside = InspectInspection(start + 6);
    EXPECT_TRUE(atStart.sysEx);
    EXPECT_TRUE(atStart.complete);
    // F0, thirteen data bytes and F7.
    EXPECT_EQ(atStart.bytes.size(), 15);
    EXPECT_EQ(inside.bytes, atStart.bytes);
    EXPECT_TRUE(inside.meaning.join('\n').contains(QStringLiteral("Identity Reply")));
    EXPECT_TRUE(inside.meaning.join('\n').contains(QStringLiteral("Manufacturer: Roland Corporation (41)")));
    EXPECT_EQ(inside.when.value(0), QStringLiteral("When: 95 (ms of the program's clock)"));
    // The note of Keys came at 80 and the SysEx at 95. The gap is counted from the message before,
    // not from the SysEx's own earlier rows.
    EXPECT_EQ(inside.when.value(1), QStringLiteral("Since the previous message of Keys: 15 ms"));

    const int cut = SysEx(pads, { 0x43, 0x10 }, 120, false);
    // The row of the byte 0x43. The maker is already known from it, so it is named even though the
    // SysEx has not ended.
    const RowDetails incomplete = InspectInspection(cut + 1);
    EXPECT_FALSE(incomplete.complete);
    EXPECT_TRUE(incomplete.meaning.join('\n').contains(QStringLiteral("Incomplete: no F7")));
    EXPECT_TRUE(incomplete.meaning.join('\n').contains(QStringLiteral("Yamaha Corporation")));
}

// Two gaps are shown because they can differ: the note at 1025 is 25 ms after the last message of
// Keys, at 1000, but 15 ms after the SysEx of Pads, at 1010.
TEST_F(InspectTest, TimesAreSinceTheDevicesPreviousMessageAndThePreviousTimedRow)
{
    Message(keys, 0x90, 60, 100, 1000);
    Message(pads, 0x90, 62, 100, 1004);
    SysEx(pads, { 0x41 }, 1010); // untimed byte rows between
    const int note = Message(keys, 0x80, 60, 0, 1025);
    const RowDetails inspected = InspectInspection(note);
    // The length is given because the last byte is zero: without it the array would end before
    // that byte and hold two.
    EXPECT_EQ(inspected.bytes, QByteArray("\x80\x3C\x00", 3));
    EXPECT_EQ(inspected.when, (QStringList { QStringLiteral("When: 1025 (ms of the program's clock)"),
                                  QStringLiteral("Since the previous message of Keys: 25 ms"),
                                  QStringLiteral("Since the previous row: 15 ms") }));
    EXPECT_EQ(InspectInspection(0).when.value(1), QStringLiteral("Since the previous message of Keys: none before it"));
    // With the capture's start, its time of day, in local time as it was then.
    const CaptureClock started { QDateTime(QDate(2026, 12, 17), QTime(22, 0), Qt::UTC).toMSecsSinceEpoch(), 1000, 60 };
    // The row is 1025 - 1000 = 25 ms into the capture, which began at 22:00 UTC; the 60 minutes of
    // offset make it 23:00:00.025. The line takes the second place and pushes the gaps down.
    EXPECT_EQ(DetailsOfRow(rows, live, note, started).when.value(1), QStringLiteral("Time of day: 2026-12-17 23:00:00.025"));

    // A loss has a row and is counted for its device, but shows no times.
    const int overflow = Add(LossOf(1030, keys));
    EXPECT_TRUE(Meaning(overflow).contains(QStringLiteral("messages from Keys were lost")));
    EXPECT_TRUE(InspectInspection(overflow).when.isEmpty());
    EXPECT_EQ(live.Find(keys)->timing.Losses(), 1);
    // One before the first row and one past the last both answer with row -1 instead of reading a
    // row.
    EXPECT_EQ(InspectInspection(-1).row, -1);
    EXPECT_EQ(InspectInspection(rows.Count()).row, -1);
}

TEST_F(InspectTest, ThePreviousMessageOfADeviceIsFoundAcrossBlocksOfMessagesWithoutLookingAtEach)
{
    // Taken from the log itself, so that the messages below still fall on the edges of its blocks
    // if the size is changed.
    constexpr int kBlock = MessageLog::kBlockMessages;
    const uint32_t others = rows.InternDevice(QStringLiteral("Others"));
    const MessageLog& messages = rows.Messages();
    Message(keys, 0x90, 60, 1, 10);                        // message 0
    for (int k = 1; k < kBlock; ++k)
        Message(pads, 0x90, 61, 1, 20);                    // messages 1 .. kBlock - 1
    // Id is needed since rows and message numbers part company once a SysEx fills more than one
    // row.
    const int boundary = Id(Message(pads, 0x90, 62, 1, 30)); // the next block's first message
    const int sysEx = Id(SysEx(pads, std::initializer_list<int> {}, 35)); // F0 and F7
    for (int k = 0; k < 2 * kBlock; ++k)
        Message(others, 0xF8, 0, 0, 35);                   // two blocks of another device's clock
    // Its number is 3 x kBlock + 2, in the fourth block. Message 0 lies three blocks back, and the
    // SysEx, number kBlock + 1, two.
    const int late = Id(Message(keys, 0x80, 60, 0, 90));

    EXPECT_EQ(messages.Previous(boundary, pads), kBlock - 1);
    EXPECT_EQ(messages.Previous(boundary, keys), 0);
    EXPECT_EQ(messages.Previous(boundary), kBlock - 1);
    EXPECT_EQ(messages.Previous(late, keys), 0) << "three blocks back";
    EXPECT_EQ(messages.Previous(late, pads), sysEx) << "the SysEx, two blocks back";
    EXPECT_EQ(messages.Previous(late, 7), std::nullopt) << "a device never heard";
    EXPECT_EQ(messages.Previous(0), std::nullopt);
    const int lateRow = rows.Count() - 1;
    // 90 - 10 = 80 since message 0, and 90 - 35 = 55 since the last clock of Others.
    EXPECT_EQ(InspectInspection(lateRow).when.value(1), QStringLiteral("Since the previous message of Keys: 80 ms"));
    EXPECT_EQ(InspectInspection(lateRow).when.value(2), QStringLiteral("Since the previous row: 55 ms"));

    // The reference to the log, and the numbers of the devices, are used again below, so both have
    // to outlive a Clear.
    store.Clear();
    const int first = Id(Message(pads, 0x90, 1, 1));
    EXPECT_EQ(messages.Previous(first, keys), std::nullopt) << "nothing before a Clear counts";
}

// A steady clock at a known tempo, timed in whole milliseconds as rows are.
std::vector<int32_t> ClockTimes(double bpm, int count, int32_t start = 0, double wobbleMs = 0)
{
    std::vector<int32_t> times;
    // There are 24 clocks to a quarter note: at 120 BPM one is due every 20.83 ms. Each time is
    // computed from k, so rounding down never adds up: 0, 20, 41, 62. A wobble delays every second
    // clock.
    const double interval = 60000.0 / bpm / 24.0;
    for (int k = 0; k < count; ++k)
        times.push_back(start + static_cast<int32_t>(std::floor(k * interval + ((k % 2) != 0 ? wobbleMs : 0))));
    return times;
}

TEST(DeviceTiming, ClockTempoAndJitterAreReadFromTheLastClocks)
{
    for (const double bpm : { 120.0, 90.0, 174.0, 60.0 }) {
        DeviceTiming timing;
        for (const int32_t when : ClockTimes(bpm, 200))
            timing.Observe(ShortMessage(when, 0, 0xF8));
        ASSERT_TRUE(timing.Bpm().has_value());
        // One ms more or less in a quarter note of 60000 / bpm ms shifts the tempo by about bpm x
        // bpm / 60000: 0.24 at 120 BPM.
        EXPECT_NEAR(*timing.Bpm(), bpm, bpm * bpm / 60000.0 + 0.05) << "one ms over a quarter note at most";
        const auto jitter = timing.ClockJitter();
        ASSERT_TRUE(jitter.has_value());
        // 200 clocks make 199 intervals, of which the last 96, four quarter notes, are kept.
        EXPECT_EQ(jitter->intervals, 96);
        EXPECT_LE(jitter->longest - jitter->shortest, 1) << "a steady clock only rounds";
    }
    DeviceTiming steady;
    // 25 clocks are the fewest that give a tempo: their 24 intervals span one quarter note, here
    // 500 ms.
    for (const int32_t when : ClockTimes(120, 25))
        steady.Observe(ShortMessage(when, 0, 0xF8));
    EXPECT_TRUE(steady.Text(500, true).startsWith(QStringLiteral("clock 120.0 BPM"))) << steady.Text(500, true).toStdString();

    DeviceTiming wobbly;
    for (const int32_t when : ClockTimes(120, 100, 0, 4))
        wobbly.Observe(ShortMessage(when, 0, 0xF8));
    // With every second clock 4 ms late, the intervals alternate between about 25 and 17 ms. The
    // limit is 7 and not 8 to leave room for rounding.
    EXPECT_GE(wobbly.ClockJitter()->longest - wobbly.ClockJitter()->shortest, 7);
    EXPECT_GT(wobbly.ClockJitter()->deviation, 3.0);

    DeviceTiming few;
    for (const int32_t when : ClockTimes(120, 24))
        few.Observe(ShortMessage(when, 0, 0xF8));
    EXPECT_FALSE(few.Bpm().has_value()) << "24 clocks are 23 intervals";
}

TEST(DeviceTiming, TransportActiveSensingRateAndLosses)
{
    DeviceTiming timing;
    const auto add = [&](uint8_t status, int32_t when, uint8_t d1 = 0, uint8_t d2 = 0) {
        timing.Observe(ShortMessage(when, 0, status, d1, d2));
    };
    add(0xF2, 10, 32, 0); // song position 32: bar 3
    add(0xFB, 20);        // continue
    for (int k = 0; k < 12; ++k)
        add(0xF8, 30 + k * 20); // two MIDI beats of clocks
    EXPECT_EQ(timing.TransportState(), DeviceTiming::Transport::Continued);
    // Six clocks make one MIDI beat, a sixteenth note, so twelve of them move the position from 32
    // to 34.
    EXPECT_EQ(timing.SongPosition(), 34);
    add(0xFC, 300);
    // 34 sixteenths are two whole bars of 16 and two more; bars, beats and sixteenths are counted
    // from 1.
    EXPECT_TRUE(timing.Text(310, true).contains(QStringLiteral("transport stopped, song position 34 (bar 3 beat 1 sixteenth 3)")))
        << timing.Text(310, true).toStdString();
    add(0xFA, 400);
    EXPECT_EQ(timing.SongPosition(), 0) << "Start plays from the top";

    add(0xFE, 1000);
    // Silence is allowed for 300 ms after the last active sensing: 250 ms is within it, 301 ms is
    // not.
    EXPECT_FALSE(timing.ActiveSensingLost(1250));
    EXPECT_TRUE(timing.Text(1250, true).contains(QStringLiteral("active sensing seen")));
    EXPECT_TRUE(timing.ActiveSensingLost(1301));
    EXPECT_TRUE(timing.Text(1301, true).contains(QStringLiteral("active sensing lost"))) << timing.Text(1301, true).toStdString();
    // When active sensing is not being read, its absence tells nothing, so it must not be reported
    // as lost.
    EXPECT_TRUE(timing.Text(1301, false).contains(QStringLiteral("active sensing not read")));

    for (int k = 0; k < 50; ++k)
        add(0x90, 2000 + k * 10, 60, 1);
    // The rate is that of the last full second, not of the 1000 ms before the call: at 2600 it
    // covers 1000 to 1999. The fifty notes, from 2000 to 2490, count only once 3000 is reached.
    EXPECT_EQ(timing.MessagesPerSecond(2600), 1) << "the whole second before: the active sensing";
    EXPECT_EQ(timing.MessagesPerSecond(3100), 50);
    // No message arrived since the call before; the time passed in is enough to bring the rate
    // down to zero.
    EXPECT_EQ(timing.MessagesPerSecond(4100), 0) << "a quiet second";
    timing.Observe(LossOf(0, 0));
    EXPECT_EQ(timing.Losses(), 1);
}

} // namespace
