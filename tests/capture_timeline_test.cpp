// What a timeline is drawn and counted from: the summary's buckets against
// the messages they sum up (every level, every lane, dense and sparse, a
// tick's devices out of time order), what they cost a message, the stuck-note
// rule, a frame's columns and bars for a small known capture, and the
// statistics against counts made here from the messages.

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

#include "TestMessages.h"
#include "capture/CapturedRows.h"
#include "capture/HeldNotes.h"
#include "capture/MessageStage.h"
#include "capture/MessageStatistics.h"
#include "capture/SummaryPyramid.h"
#include "capture/TimelineFrame.h"
#include "capture/TimelineSummary.h"

namespace {

using Pyramid = SummaryPyramid;

// A capture with a summary beside its rows, fed as the live capture is: a tick's messages, then Flush.
struct SummedCapture {
    CapturedRows rows;
    TimelineSummary summary;
    MessageStage stage;
    std::vector<std::array<uint8_t, 3>> kept; // the bytes the messages point to

    SummedCapture()
    {
        stage.Connect(summary);
        stage.Connect(rows);
        // The messages hold spans into this vector's own arrays, so it must not reallocate while a
        // capture lives. The room is for 1,048,576 messages; the largest load here sends 400,000.
        // A test that sends more than the reserve would leave the earlier messages pointing to
        // freed memory.
        kept.reserve(1 << 20);
    }
    // Copies the bytes into `kept` first, so that the message points to storage that outlives the
    // call and not to the initializer list. At most three bytes fit. The span is as long as the
    // list, so a one-byte clock stays one byte long. What Take returns is used by the tests as the
    // message's id.
    int Send(int32_t when, uint32_t device, std::initializer_list<uint8_t> bytes)
    {
        kept.push_back({});
        std::copy(bytes.begin(), bytes.end(), kept.back().begin());
        return stage.Take(MessageOf(when, device, std::span<const uint8_t>(kept.back().data(), bytes.size())));
    }
    // A loss carries no bytes, so nothing is added to `kept`.
    int Lose(int32_t when, uint32_t device) { return stage.Take(LossOf(when, device)); }
    // Ends the tick. The tests call it before they read the summary or the rows, as sent messages
    // are staged until the flush.
    void Tick() { stage.Flush(); }
};

// A load of messages, given a tick at a time.
struct Load {
    const char* name;
    // Sends the whole load and calls Tick itself, since how many messages share a tick is part of
    // what a load tries out.
    std::function<void(SummedCapture&)> send;
};

const std::vector<Load>& Loads()
{
    static const std::vector<Load> loads {
        { "a steady clock for ten minutes, 120 BPM",
            [](SummedCapture& capture) {
                // 24 clocks a beat at 120 beats a minute are 48 a second, so ten minutes are
                // 28,800 messages.
                for (int tick = 0; tick < 10 * 60 * 48; ++tick) {
                    // A clock comes every 125/6 = 20.83 ms. Multiplying before dividing keeps the
                    // rounding from adding up: ticks 1, 2, 3 and 6 fall 20, 41, 62 and 125 ms
                    // after the start, where a step of 20 ms would have drifted to 120 by the
                    // sixth.
                    capture.Send(1000 + tick * 125 / 6, 0, { 0xF8 });
                    if (tick % 10 == 9)
                        capture.Tick();
                }
            } },
        { "a flood: two devices, notes and controllers on 16 channels, 40 a millisecond",
            [](SummedCapture& capture) {
                // 400,000 messages at 40 a millisecond last ten seconds, from 5,000 to 14,999 ms.
                for (int i = 0; i < 400'000; ++i) {
                    // The lowest bit of `i` picks the device, so the channel is taken from the
                    // bits above it. With `i & 15` each device would get only eight of the sixteen
                    // channels.
                    const auto channel = static_cast<uint8_t>(i >> 1 & 15);
                    const auto low = static_cast<uint8_t>(i & 127);
                    if (i % 3 == 0)
                        capture.Send(5000 + i / 40, static_cast<uint32_t>(i & 1), { static_cast<uint8_t>(0xB0 | channel), 7, low });
                    else
                        capture.Send(5000 + i / 40, static_cast<uint32_t>(i & 1), { static_cast<uint8_t>(0x90 | channel), low, static_cast<uint8_t>(i % 2 ? 0 : 100) });
                    // 800 messages are 20 ms of the flood, so each tick brings both devices and
                    // many channels at once.
                    if (i % 800 == 799)
                        capture.Tick();
                }
            } },
        { "a keyboard played for an hour: a note a second, sparse",
            [](SummedCapture& capture) {
                for (int second = 0; second < 3600; ++second) {
                    // Pitches go from 48 to 71 and round again. Each note ends 400 ms after it was
                    // struck, well before the next, so no two overlap.
                    const auto note = static_cast<uint8_t>(48 + second % 24);
                    capture.Send(second * 1000, 0, { 0x90, note, 90 });
                    capture.Send(second * 1000 + 400, 0, { 0x80, note, 0 });
                    capture.Tick();
                }
            } },
        { "bursts: a thousand messages in a millisecond every minute, a clock between",
            [](SummedCapture& capture) {
                for (int minute = 0; minute < 30; ++minute) {
                    // All thousand share one time and one lane, so even the finest bucket holds
                    // many messages at once, with nothing but clocks until the next minute.
                    for (int k = 0; k < 1000; ++k)
                        capture.Send(minute * 60'000, 1, { 0xC0, static_cast<uint8_t>(k & 127) });
                    // The minute's 2,880 clocks start 1 ms after the burst, and the last comes
                    // 59,980 ms into the minute, so times never step back into the burst of the
                    // next one. The whole minute is flushed as a single tick of 3,880 messages.
                    for (int tick = 0; tick < 60 * 48; tick += 1)
                        capture.Send(minute * 60'000 + 1 + tick * 125 / 6, 0, { 0xF8 });
                    capture.Tick();
                }
            } },
    };
    return loads;
}

// What the buckets of `level` say each lane sent, with what the stretches read instead hold.
std::map<std::pair<uint32_t, int>, uint64_t> CountsAtLevel(const SummedCapture& capture, int level, uint64_t& total)
{
    // Keyed by device and channel, as the expected counts are, so that the two maps can be
    // compared whole: a lane missing on one side fails as surely as a wrong count.
    std::map<std::pair<uint32_t, int>, uint64_t> counts;
    total = 0;
    // Adds rather than assigns, as a lane turns up in many buckets. It also checks each bucket
    // against itself, which would catch a bucket whose total is right while its lanes are not.
    const auto add = [&](const Pyramid::Bucket& bucket) {
        total += bucket.count;
        uint64_t inEntries = 0;
        for (const Pyramid::Entry& entry : bucket.entries) {
            counts[{ entry.device, entry.channel }] += entry.count;
            inEntries += entry.count;
        }
        EXPECT_EQ(inEntries, bucket.count) << "a bucket's lanes hold what it holds";
    };
    // The range takes in every time an int32_t can hold. Read has one callback for the level's
    // buckets and one for the stretches where it reads something else instead; giving `add` to
    // both makes the counts complete whichever way a stretch is kept.
    capture.summary.Pyramid().Read(level, INT32_MIN, INT32_MAX, add, add);
    return counts;
}

TEST(TimelineSummary, EveryLevelSumsUpEveryMessageOfEveryLaneAndCostsAtMostTwoBytesEach)
{
    for (const Load& load : Loads()) {
        SCOPED_TRACE(load.name);
        SummedCapture capture;
        load.send(capture);
        capture.Tick();
        // Counted from the rows and not from the summary, so the two sides of the comparison come
        // from separate consumers of the same stage.
        std::map<std::pair<uint32_t, int>, uint64_t> expected;
        uint64_t messages = 0;
        capture.rows.Messages().ForEach(0, capture.rows.Messages().Count(), [&](int, const Message& message) {
            // The low four bits of a status byte are a channel only in channel messages. For a
            // clock, 0xF8, they would give 8, so all others go under kNoChannel, as they do in the
            // pyramid's entries.
            const int channel = message.kind == MessageKind::Channel ? message.bytes[0] & 0x0F : Pyramid::kNoChannel;
            ++expected[{ message.device, channel }];
            ++messages;
        });
        for (int level = 0; level < Pyramid::kLevels; ++level) {
            uint64_t total = 0;
            EXPECT_EQ(CountsAtLevel(capture, level, total), expected) << "level " << level;
            EXPECT_EQ(total, messages) << "level " << level;
        }
        // Only the pyramid's memory is counted, spread over all messages of the load. The sparse
        // loads try this limit hardest, as a bucket there has few messages to share its cost.
        const double perMessage = static_cast<double>(capture.summary.Pyramid().MemoryBytes()) / static_cast<double>(messages);
        EXPECT_LE(perMessage, 2.0) << "bytes a message";
    }
}

TEST(TimelineSummary, FineBucketsAreKeptWhereMessagesAreDenseAndNotWhereTheyAreFew)
{
    // Buckets below the newest of each level are not yet judged: at most eight and the newest.
    SummedCapture sparse;
    Loads()[0].send(sparse); // a clock: a message each 20.8 ms
    sparse.Tick();
    // These levels have buckets of 1, 8, 64 and 512 ms. Even the widest holds only about 25
    // clocks, at 48 a second.
    for (int level = 0; level < 4; ++level)
        EXPECT_LE(sparse.summary.Pyramid().BucketsAt(level), 9U) << "a clock's buckets at level " << level << " would cost more than its messages";
    // A level 5 bucket is 8 to the fifth, or 32,768 ms, wide, so ten minutes of clocks fill a
    // little over 18 of them. The bound leaves room for those at the ends.
    EXPECT_GT(sparse.summary.Pyramid().BucketsAt(5), 15U) << "32 s buckets of 1,500 clocks each are kept";

    SummedCapture dense;
    // 100,000 messages at 100 a millisecond cover 1,000 ms, so there are 1,000 millisecond buckets
    // to keep. The bound of more than 990 allows for a few at the newest end.
    for (int k = 0; k < 100'000; ++k)
        dense.Send(k / 100, 0, { 0xF8 });
    dense.Tick();
    EXPECT_GT(dense.summary.Pyramid().BucketsAt(0), 990U) << "100 messages a millisecond keep the millisecond buckets";
}

TEST(TimelineSummary, ATicksDevicesComeInTimeOrderIntoTheirBuckets)
{
    // The tick takes one device's queue, then the other's: the second's
    // messages come later but are earlier (16..31 ms against 32..47 ms).
    SummedCapture capture;
    // A message of a third device in a tick of its own, so that the summary has already begun when
    // the unordered tick arrives. At 0 ms it lies outside the range read below.
    capture.Send(0, 2, { 0xF8 });
    capture.Tick();
    // 800 messages at 50 a millisecond last 16 ms, which is two whole buckets of 8 ms for each
    // device.
    for (int k = 0; k < 800; ++k)
        capture.Send(32 + k / 50, 0, { 0x90, 60, 100 });
    for (int k = 0; k < 800; ++k)
        capture.Send(16 + k / 50, 1, { 0x90, 62, 100 });
    capture.Tick();
    std::map<int64_t, std::set<uint32_t>> devicesAt;
    // Level 1 has buckets of 8 ms, and 8 to 64 ms takes in both devices' notes with an empty
    // bucket before them.
    capture.summary.Pyramid().Read(
        1, 8, 64,
        [&](const Pyramid::Bucket& bucket) {
            for (const Pyramid::Entry& entry : bucket.entries)
                devicesAt[bucket.start].insert(entry.device);
        },
        [](const Pyramid::Bucket&) { FAIL() << "50 messages a millisecond keep the 8 ms buckets"; });
    // Indexing the map makes an empty set where no bucket was read, so an absent bucket and one
    // without entries pass alike.
    EXPECT_EQ(devicesAt[8], std::set<uint32_t>()) << "8 ms";
    EXPECT_EQ(devicesAt[16], std::set<uint32_t>({ 1 })) << "16 ms";
    EXPECT_EQ(devicesAt[24], std::set<uint32_t>({ 1 })) << "24 ms";
    EXPECT_EQ(devicesAt[32], std::set<uint32_t>({ 0 })) << "32 ms";
    EXPECT_EQ(devicesAt[40], std::set<uint32_t>({ 0 })) << "40 ms";
}

// The stuck-note rule, as a table: a device's messages, the time set, and
// what the rule says of its note (C 5 on channel 1) at `now`.
TEST(StuckRule, NotesHeldTooLongOrPastAStopOrAllNotesOff)
{
    struct Step {
        int32_t when;
        uint32_t device;
        std::vector<uint8_t> bytes;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps; // after a Note On of 60 on channel 1 at 1000 ms from device 0
        // The longest a note may be held without being stuck. A note held exactly this long is
        // still in order.
        int32_t heldMs;
        int32_t now;
        // What the rule says at `now`. It may be None while `stuckFrom` already has a time, since
        // a note still held has that time ahead of it.
        StuckReason expected;
        // The first millisecond at which the note counts as stuck, or nothing if it ended before
        // that. Struck at 1,000 with 10,000 allowed, it is 1,000 + 10,000 + 1 = 11,001. After a
        // Stop at 2,000 it is 2,201, the first millisecond past a grace of 200. The earlier of the
        // two times wins.
        std::optional<int32_t> stuckFrom;
    };
    // The cases come in pairs around each limit: ended at the limit or past it, Note Off within
    // the grace or after it, the same device or channel or another one.
    const std::vector<Case> cases {
        { "ended after 5 s", { { 6000, 0, { 0x80, 60, 0 } } }, 10'000, 20'000, StuckReason::None, std::nullopt },
        { "ended after 12 s", { { 13'000, 0, { 0x80, 60, 0 } } }, 10'000, 20'000, StuckReason::HeldTooLong, 11'001 },
        { "ended by a Note On of velocity 0", { { 13'000, 0, { 0x90, 60, 0 } } }, 10'000, 20'000, StuckReason::HeldTooLong, 11'001 },
        { "held 10 s exactly", { { 11'000, 0, { 0x80, 60, 0 } } }, 10'000, 20'000, StuckReason::None, std::nullopt },
        { "still held 9 s on", {}, 10'000, 10'000, StuckReason::None, 11'001 },
        { "still held 11 s on", {}, 10'000, 12'000, StuckReason::HeldTooLong, 11'001 },
        { "held 4 s with the time set to 3 s", { { 5000, 0, { 0x80, 60, 0 } } }, 3000, 20'000, StuckReason::HeldTooLong, 4001 },
        { "a Stop, its Note Off within the grace", { { 2000, 0, { 0xFC } }, { 2050, 0, { 0x80, 60, 0 } } }, 10'000, 20'000, StuckReason::None,
            std::nullopt },
        { "a Stop, its Note Off half a second after", { { 2000, 0, { 0xFC } }, { 2500, 0, { 0x80, 60, 0 } } }, 10'000, 20'000,
            StuckReason::HeldAfterStop, 2201 },
        { "a Stop, still held", { { 2000, 0, { 0xFC } } }, 10'000, 2300, StuckReason::HeldAfterStop, 2201 },
        { "a Stop, still held within the grace", { { 2000, 0, { 0xFC } } }, 10'000, 2100, StuckReason::None, 2201 },
        { "a Stop from another device", { { 2000, 1, { 0xFC } } }, 10'000, 3000, StuckReason::None, 11'001 },
        { "All Notes Off on its channel, its Note Off a second after", { { 2000, 0, { 0xB0, 123, 0 } }, { 3000, 0, { 0x80, 60, 0 } } }, 10'000,
            20'000, StuckReason::HeldAfterAllNotesOff, 2201 },
        { "Omni Mode On (an All Notes Off) on its channel, still held", { { 2000, 0, { 0xB0, 125, 0 } } }, 10'000, 3000,
            StuckReason::HeldAfterAllNotesOff, 2201 },
        { "All Notes Off on another channel", { { 2000, 0, { 0xB1, 123, 0 } } }, 10'000, 3000, StuckReason::None, 11'001 },
        { "a Stop, then held past the time set too: the Stop says more", { { 2000, 0, { 0xFC } } }, 10'000, 15'000, StuckReason::HeldAfterStop,
            2201 },
        { "a Stop before it was struck", { { 2000, 0, { 0x80, 60, 0 } }, { 2500, 0, { 0xFC } }, { 2600, 0, { 0x90, 60, 90 } } }, 10'000, 3000,
            StuckReason::None, 12'601 },
        { "struck again: the second note is the one held", { { 5000, 0, { 0x90, 60, 80 } } }, 10'000, 14'000, StuckReason::None, 15'001 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        HeldNotes notes;
        // No reserve is needed here. When the outer vector grows, the inner vectors are moved and
        // keep their heap buffers, so the spans given to `notes` stay valid.
        std::vector<std::vector<uint8_t>> kept { { 0x90, 60, 100 } };
        int id = 0;
        notes.Take(id++, MessageOf(1000, 0, std::span<const uint8_t>(kept.back())));
        for (const Step& step : test.steps) {
            kept.push_back(step.bytes);
            notes.Take(id++, MessageOf(step.when, step.device, std::span<const uint8_t>(kept.back())));
        }
        // Held notes are put after the ended ones, so the search from the back meets a held note
        // of pitch 60 first. In the case of a Stop before the note was struck, this picks the note
        // of 2,600 ms and not the one that ended at 2,000.
        std::vector<NoteSpan> all = notes.Ended();
        for (const NoteSpan& held : notes.Held())
            all.push_back(held);
        // The note of the case: the last struck of pitch 60 still held, or the one that ended.
        const auto note = std::find_if(all.rbegin(), all.rend(), [](const NoteSpan& span) { return span.pitch == 60; });
        const StuckRule rule { test.heldMs };
        // HeldNotes drops short notes that nothing marks as stuck, so finding no note is a right
        // answer only where the case expects None.
        if (note == all.rend()) {
            EXPECT_EQ(test.expected, StuckReason::None) << "a note that ended short, before any Stop, is not kept";
            continue;
        }
        EXPECT_EQ(rule.Of(*note, test.now), test.expected);
        EXPECT_EQ(rule.StuckFrom(*note), test.stuckFrom);
    }
}

TEST(HeldNotes, KeepsNotesHeldLongAndTheRangeEachChannelHolds)
{
    HeldNotes notes;
    // C, E and G are struck 10 ms apart and all held together. E ends after 890 ms and C after
    // 1,500, on either side of the length from which an ended note is kept; G is never ended.
    const ShortMessage c5(0, 0, 0x90, 60, 100), e5(10, 0, 0x90, 64, 90), g5(20, 0, 0x90, 67, 80), offE(900, 0, 0x80, 64), offC(1500, 0, 0x80, 60);
    int id = 0;
    for (const Message& message : { c5.message, e5.message, g5.message })
        notes.Take(id++, message);
    ASSERT_TRUE(notes.HeldRange(0, 0));
    EXPECT_EQ(notes.HeldRange(0, 0)->low, 60);
    EXPECT_EQ(notes.HeldRange(0, 0)->high, 67);
    // A channel that holds nothing has no range at all, rather than an empty one.
    EXPECT_FALSE(notes.HeldRange(0, 1));
    notes.Take(id++, offE);
    notes.Take(id++, offC);
    // With C and E ended only G is left, so the low end must rise from 60 to 67. A range that
    // could only widen would still say 60.
    EXPECT_EQ(notes.HeldRange(0, 0)->low, 67);
    ASSERT_EQ(notes.Ended().size(), 1U) << "E held 890 ms is short; C held 1.5 s is long";
    EXPECT_EQ(notes.Ended()[0].pitch, 60);
    EXPECT_EQ(notes.Ended()[0].start, 0);
    EXPECT_EQ(notes.Ended()[0].end, 1500);
    // The id given to Take with the Note On, which was the first message, and not that of the Note
    // Off.
    EXPECT_EQ(notes.Ended()[0].onId, 0);
    ASSERT_EQ(notes.Held().size(), 1U);
    EXPECT_EQ(notes.Held()[0].pitch, 67);
}

// A frame of a small known capture: a note 60 from 1,000 to 1,500 ms, a
// controller, a loss at 2,000 ms, on 300 columns of 10 ms; once with the
// millisecond buckets kept (a dense second device beside it) and once read
// from its messages (alone, sparse).
TEST(TimelineFrame, ANotesBarAndALossWhereTheyCameDenseOrSparse)
{
    for (const bool dense : { false, true }) {
        SCOPED_TRACE(dense ? "dense" : "sparse");
        SummedCapture capture;
        // The dense device's clock, fifty a millisecond, each millisecond before the other's message then.
        int32_t clocked = 0;
        // Sends the second device's clocks for each millisecond from where it last stopped up to,
        // but not including, `when`, and flushes after each. The clocks of `when` itself follow
        // the other device's message, so times never go back. In the sparse run it does nothing.
        const auto clockUntil = [&](int32_t when) {
            for (; dense && clocked < when; ++clocked) {
                for (int k = 0; k < 50; ++k)
                    capture.Send(clocked, 1, { 0xF8 });
                capture.Tick();
            }
        };
        capture.Send(0, 0, { 0xB0, 7, 10 });
        clockUntil(1000);
        const int on = capture.Send(1000, 0, { 0x90, 60, 100 });
        clockUntil(1200);
        capture.Send(1200, 0, { 0xB0, 7, 100 });
        clockUntil(1500);
        capture.Send(1500, 0, { 0x80, 60, 0 });
        clockUntil(2000);
        capture.Lose(2000, 0);
        clockUntil(2990);
        capture.Send(2990, 0, { 0xB0, 7, 50 });
        clockUntil(3000);
        // In the sparse run this is the only flush, and all six messages arrive in it.
        capture.Tick();
        FrameRequest request;
        request.from = 0;
        request.msPerPixel = 10;
        request.width = 300;
        // The first lane is channel 1 with a curve for controller 7. The whole-device lane is
        // there for the loss, which belongs to no channel.
        request.lanes = { TimelineLane { 0, 0, { 7 } }, TimelineLane { 0, TimelineLane::kWholeDevice, {} } };
        request.rateDevices = { 0 };
        request.now = 3000;
        const TimelineFrame frame = MakeTimelineFrame(capture.summary, capture.rows.Messages(), request);
        ASSERT_EQ(frame.lanes.size(), 2U);
        const TimelineFrame::Lane& channel = frame.lanes[0];
        for (int x = 0; x < 300; ++x) {
            const TimelineFrame::Column& column = channel.columns[static_cast<size_t>(x)];
            // Dense, the columns sound it (read from buckets of 8 ms, a column
            // at either end may share a bucket with it); sparse, its bar does.
            const bool sounding = dense && x >= 100 && x < 150;
            // The Note Off at 1,500 ms falls into the bucket of 1,496 to 1,503 ms, which lies
            // across columns 149 and 150. Column 150 may thus sound or not, and neither is held
            // against it.
            const bool edge = dense && (x == 99 || x == 150);
            if (!edge) {
                EXPECT_EQ(column.HasNotes(), sounding) << "column " << x;
            }
            if (sounding) {
                EXPECT_EQ(column.noteLow, 60) << "column " << x;
                EXPECT_EQ(column.noteHigh, 60) << "column " << x;
            }
            const bool lost = (frame.lanes[1].columns[static_cast<size_t>(x)].kinds & Pyramid::Loss) != 0;
            // The loss at 2,000 ms belongs to column 200 alone, at 10 ms a column, in both runs.
            EXPECT_EQ(lost, x == 200) << "column " << x;
        }
        if (dense) {
            EXPECT_EQ(channel.columns[100].velocity, 100);
        }
        EXPECT_TRUE(channel.columns[0].kinds & Pyramid::Controller);
        // The first index is the controller's place in the lane's list and the second is the
        // column. The values sent at 0, 1,200 and 2,990 ms must be found in columns 0, 120 and
        // 299.
        EXPECT_EQ(channel.curves[0][0].last, 10);
        EXPECT_EQ(channel.curves[0][120].last, 100);
        EXPECT_EQ(channel.curves[0][299].last, 50);
        if (!dense) {
            ASSERT_EQ(channel.bars.size(), 1U) << "read from its messages, the note is a bar";
            EXPECT_EQ(channel.bars[0].start, 1000);
            EXPECT_EQ(channel.bars[0].end, 1500);
            EXPECT_EQ(channel.bars[0].onId, on);
            EXPECT_GT(frame.messagesRead, 0);
        }
        // Six messages in three seconds: two a second around the note.
        EXPECT_NEAR(frame.rates[0][125], 2.0, 1.01);
    }
}

namespace {

// A frame of device 0's lane, whole, from the capture's start.
FrameRequest WholeDeviceFrom0(double msPerPixel, int width, int32_t now)
{
    FrameRequest request;
    request.from = 0;
    request.msPerPixel = msPerPixel;
    request.width = width;
    request.lanes = { TimelineLane { 0, TimelineLane::kWholeDevice, {} } };
    request.now = now;
    return request;
}

} // namespace

TEST(TimelineFrame, ANoteStillHeldGoesOnToNowAndIsStuckOnceHeldTooLong)
{
    SummedCapture capture;
    const int on = capture.Send(1000, 0, { 0x90, 60, 100 });
    capture.Send(1100, 0, { 0x90, 64, 100 });
    capture.Send(1200, 0, { 0x80, 64, 0 });
    capture.Tick();
    // 200 columns of 100 ms reach 20,000 ms, so `now` at 15,000 lies inside the frame and a bar
    // drawn to the frame's edge would be told from one that stops at now.
    const FrameRequest request = WholeDeviceFrom0(100, 200, 15'000);
    const TimelineFrame frame = MakeTimelineFrame(capture.summary, capture.rows.Messages(), request);
    // The lane also has the short note 64, so the bar is looked up by the id of its Note On.
    const auto held = std::find_if(frame.lanes[0].bars.begin(), frame.lanes[0].bars.end(), [&](const TimelineFrame::Bar& bar) { return bar.onId == on && bar.held; });
    ASSERT_NE(held, frame.lanes[0].bars.end());
    EXPECT_EQ(held->end, 15'000);
    EXPECT_EQ(held->stuck, StuckReason::HeldTooLong);
    // The request sets no time of its own, so the default applies: 1,000 + 10,000 + 1.
    EXPECT_EQ(held->stuckFrom, 11'001);
    // Ids count from 0, so the third message sent is 2. The Note On of 64 is 80 ms from 1,180 and
    // outside the 50 ms allowed. Around 5,000 ms there is nothing that near, which gives no id.
    EXPECT_EQ(MessageNear(capture.summary, capture.rows.Messages(), request.lanes[0], 1180, 50), 2) << "the Note Off, 20 ms away";
    EXPECT_EQ(MessageNear(capture.summary, capture.rows.Messages(), request.lanes[0], 5000, 50), std::nullopt);
}

TEST(TimelineFrame, MessagesSentToADeviceAreMarkedApartFromThoseReceived)
{
    SummedCapture capture;
    capture.Send(1000, 0, { 0x90, 60, 100 });
    capture.Send(1100, 0, { 0x80, 60, 0 });
    // These messages are built by hand because Send has no way to set a direction. Their bytes are
    // in named arrays that live until the end of the test, as the rows still point to them when
    // the frame is made.
    std::array<uint8_t, 3> on { 0x90, 62, 90 };
    std::array<uint8_t, 3> off { 0x80, 62, 0 };
    Message sent = MessageOf(1200, 0, std::span<const uint8_t>(on));
    sent.direction = Direction::Sent;
    const int sentOn = capture.stage.Take(sent);
    Message sentOff = MessageOf(1300, 0, std::span<const uint8_t>(off));
    sentOff.direction = Direction::Sent;
    capture.stage.Take(sentOff);
    capture.Tick();
    const FrameRequest request = WholeDeviceFrom0(10, 200, 2000);
    const TimelineFrame frame = MakeTimelineFrame(capture.summary, capture.rows.Messages(), request);
    const auto& bars = frame.lanes[0].bars;
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_FALSE(bars[0].sent);
    EXPECT_TRUE(bars[1].sent);
    EXPECT_EQ(bars[1].onId, sentOn);
    // At 10 ms a column the received Note On at 1,000 ms is in column 100 and the sent one at
    // 1,200 in column 120. Both directions share one lane, so only the flag tells them apart.
    EXPECT_FALSE(frame.lanes[0].columns[100].kinds & Pyramid::Sent);
    EXPECT_TRUE(frame.lanes[0].columns[120].kinds & Pyramid::Sent);
}

// The statistics against counts made here, from each message's status byte
// as MIDI 1.0 defines them: devices, channels, kinds, first and last times,
// the most in one second, losses.
TEST(MessageStatistics, CountEachDeviceChannelAndKind)
{
    SummedCapture capture;
    struct Expected {
        uint64_t count = 0;
        // `first` and `last` start at the opposite ends of the range, so the first message counted
        // sets both.
        int32_t first = INT32_MAX;
        int32_t last = INT32_MIN;
        std::map<int32_t, int> perSecond;
    };
    std::map<std::tuple<uint32_t, int, QString>, Expected> expected;
    // Goes by the status byte alone, so a Note On of velocity 0 is still counted as a Note On,
    // although HeldNotes takes it as the end of a note.
    const auto kindOf = [](uint8_t status) -> QString {
        switch (status >> 4) {
        case 0x8: return "Note Off";
        case 0x9: return "Note On";
        case 0xA: return "Aftertouch";
        case 0xB: return "Control Change";
        case 0xC: return "Program Change";
        case 0xD: return "Channel Aftertouch";
        case 0xE: return "Pitch Bend";
        default: break;
        }
        return status == 0xF8 ? "Timing Clock" : status == 0xFA || status == 0xFC ? "Other Real-Time" : "";
    };
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so each run sends the same messages.
    // Unsigned overflow wraps by definition. The upper 16 bits are returned because the lowest
    // bits of such a generator repeat after very few steps.
    const auto next = [&] { return seed = seed * 1103515245 + 12345, seed >> 16; };
    for (int i = 0; i < 20'000; ++i) {
        const uint32_t device = next() % 3;
        // Four messages share each millisecond, so 20,000 of them cover five whole seconds.
        const int32_t when = i / 4;
        const uint32_t pick = next() % 10;
        const auto channel = static_cast<uint8_t>(next() % 16);
        uint8_t status = 0;
        if (pick < 7) {
            // Picks 0 to 6 give the seven channel statuses from 0x80 to 0xE0; pick 4 on channel
            // index 2, for example, gives 0xC2. The two statuses tested next carry one data byte,
            // the others two.
            status = static_cast<uint8_t>((0x80 + 0x10 * (pick % 7)) | channel);
            if ((status >> 4) == 0xC || (status >> 4) == 0xD)
                capture.Send(when, device, { status, static_cast<uint8_t>(next() % 128) });
            else
                capture.Send(when, device, { status, static_cast<uint8_t>(next() % 128), static_cast<uint8_t>(next() % 128) });
        } else if (pick < 9) {
            status = pick == 7 ? 0xF8 : 0xFA;
            capture.Send(when, device, { status });
        } else {
            capture.Lose(when, device);
        }
        // A loss leaves `status` at 0, so it goes under kNoChannel together with the real-time
        // messages.
        const int expectedChannel = status >= 0x80 && status < 0xF0 ? status & 0x0F : ViewFilter::kNoChannel;
        const QString kind = status == 0 ? QString("Buffer Overflow") : kindOf(status);
        // Each message is counted under three keys: its kind on its channel, its channel with an
        // empty kind for the total, and channel -1 for the whole device. This needs kNoChannel to
        // be other than -1; it is in fact used as an index into the channels below.
        for (const auto& key : { std::tuple { device, expectedChannel, kind }, std::tuple { device, expectedChannel, QString() },
                 std::tuple { device, -1, QString() } }) {
            Expected& count = expected[key];
            ++count.count;
            count.first = std::min(count.first, when);
            count.last = std::max(count.last, when);
            ++count.perSecond[when / 1000];
        }
        if (i % 100 == 99)
            capture.Tick();
    }
    capture.Tick();
    const MessageStatistics& statistics = capture.summary.Statistics();
    // Losses are counted as messages too, so the total is every turn of the loop.
    EXPECT_EQ(statistics.Messages(), 20'000U);
    EXPECT_EQ(statistics.Heard().size(), 3U);
    const auto check = [](const MessageStatistics::Count& count, const Expected& wanted, const std::string& what) {
        EXPECT_EQ(count.messages, wanted.count) << what;
        EXPECT_EQ(count.first, wanted.first) << what;
        EXPECT_EQ(count.last, wanted.last) << what;
        // The peak is taken over whole seconds counted from time 0, 0 to 999 ms and so on, and not
        // over any stretch of 1,000 ms.
        int peak = 0;
        for (const auto& [second, inIt] : wanted.perSecond)
            peak = std::max(peak, inIt);
        EXPECT_EQ(count.perSecond.Peak(), peak) << what;
    };
    for (const auto& [key, wanted] : expected) {
        const auto& [device, channel, kind] = key;
        const MessageStatistics::Device* known = statistics.Find(device);
        ASSERT_NE(known, nullptr);
        const std::string what = "device " + std::to_string(device) + " channel " + std::to_string(channel) + " " + kind.toStdString();
        if (channel < 0) {
            check(known->total, wanted, what);
            continue;
        }
        const MessageStatistics::Channel& counted = known->channels[static_cast<size_t>(channel)];
        if (kind.isEmpty()) {
            check(counted.total, wanted, what);
            continue;
        }
        // The expected counts are keyed by the kind's name, so its index is found by comparing the
        // names of all kinds.
        for (int k = 0; k < ViewFilter::kKinds; ++k) {
            if (ViewFilter::KindName(static_cast<ViewFilter::Kind>(k)) == kind)
                check(counted.kinds[static_cast<size_t>(k)], wanted, what);
        }
        if (kind == "Buffer Overflow") {
            // Losses have no channel, so this one key per device holds all of them and must equal
            // the device's own count.
            EXPECT_EQ(known->Losses(), wanted.count) << what;
        }
    }
}

} // namespace
