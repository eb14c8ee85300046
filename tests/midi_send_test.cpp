// Sending: when each piece of a send is due (OutputSchedule), and the MIDI
// thread writing sends to the stand-in's outputs: paced, one send after
// another on an output, cancelled with the SysEx ended, failing with the
// reason, and what went out queued for the display.

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "midi/OutputSchedule.h"
#include "midi/PortMidiThread.h"
#include "standin.h"

namespace {

// Makes a SysEx of exactly `size` bytes, F0 and F7 included. The filler 0x11 is below 0x80, so
// nothing between the ends reads as a status byte. `size` must be at least 2: with 1 the F7 would
// overwrite the F0, and with 0 there is no front or back to write to.
std::vector<uint8_t> SysEx(size_t size)
{
    std::vector<uint8_t> bytes(size, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// Each piece as the schedule gives it, written `lateUs` after it is due:
// "size@due" in microseconds from the start.
std::vector<std::string> Pieces(OutputSchedule schedule, int64_t lateUs = 0)
{
    // The schedule comes by value, so running it to its end leaves the caller's own as it was.
    std::vector<std::string> pieces;
    while (!schedule.Done()) {
        // Due time and size are read before Written, which moves the schedule on to the next
        // piece.
        const int64_t due = schedule.NextDueUs();
        pieces.push_back(std::to_string(schedule.NextPiece().size()) + "@" + std::to_string(due));
        schedule.Written(due + lateUs);
    }
    return pieces;
}

TEST(OutputSchedule, EachPieceIsDueOnceTheBytesBeforeItHaveLeftAtThePace)
{
    const std::vector<uint8_t> note = { 0x90, 0x3C, 0x64 };
    const OutputPacing cable; // 3,125 bytes a second: 320 µs a byte; 150 ms after a SysEx
    // The expected times follow from bytes times the time a byte takes. For the SysEx of 100 at
    // 320 µs a byte: 60 bytes take 19,200 µs, so the other 40 are due then; all 100 have left at
    // 32,000 µs, and the 150,000 µs pause makes the next SysEx due at 182,000.
    const struct {
        const char* what;
        std::vector<TimedMessage> messages;
        OutputPacing pacing;
        // Lateness shorter than a piece is made up: 60 bytes written at 5,000 µs still leave the
        // next due at 19,200. Lateness longer than a piece moves the rest: written at 30,000, the
        // next is due at 30,000 + 19,200 = 49,200, and written 30,000 late again, the last at
        // 98,400.
        int64_t lateUs;
        std::vector<std::string> pieces;
    } cases[] = {
        { "notes one after another at the cable's pace", { { note }, { note }, { note } }, cable, 0,
            { "3@0", "3@960", "3@1920" } },
        { "a SysEx in pieces of 20 ms, the next after the pause", { { SysEx(100) }, { SysEx(8) } }, cable, 0,
            { "60@0", "40@19200", "8@182000" } },
        { "a note after a SysEx waits for no pause", { { SysEx(8) }, { note } }, cable, 0, { "8@0", "3@2560" } },
        { "a faster device takes larger pieces", { { SysEx(600) } }, { 0, 31250 }, 0, { "256@0", "256@8192", "88@16384" } },
        { "a MIDI file's messages at their own times", { { note, 0 }, { note, 500 }, { note, 500 } }, cable, 0,
            { "3@0", "3@500000", "3@500960" } },
        { "written a little late, the pace holds over the send", { { SysEx(180) } }, cable, 5000,
            { "60@0", "60@19200", "60@38400" } },
        { "written later than a piece takes, it starts again from the write", { { SysEx(180) } }, cable, 30000,
            { "60@0", "60@49200", "60@98400" } },
    };
    for (const auto& each : cases)
        EXPECT_EQ(Pieces(OutputSchedule(each.messages, each.pacing), each.lateUs), each.pieces) << each.what;
}

TEST(OutputSchedule, KnowsWhetherASysExIsBegunAndHowMuchIsWritten)
{
    OutputSchedule schedule({ { SysEx(100) }, { { 0x90, 0x3C, 0x64 } } }, {});
    EXPECT_EQ(schedule.TotalBytes(), 103u);
    EXPECT_FALSE(schedule.InsideSysEx());
    // Writes the first piece, 60 of the SysEx's 100 bytes.
    schedule.Written(0);
    EXPECT_TRUE(schedule.InsideSysEx()) << "its F7 is still to come";
    EXPECT_EQ(schedule.BytesWritten(), 60u);
    // The remaining 40 bytes carry the F7, so the schedule now stands between two messages.
    schedule.Written(schedule.NextDueUs());
    EXPECT_FALSE(schedule.InsideSysEx());
    EXPECT_TRUE(schedule.NextBeginsMessage());
    schedule.Written(schedule.NextDueUs());
    EXPECT_TRUE(schedule.Done());
    EXPECT_EQ(schedule.BytesWritten(), 103u);
}

// The MIDI thread with the stand-in: an input and two outputs.
class SendTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::AddInput("Keys");
        standin::AddOutput("Synth");
        standin::AddOutput("Drums");
        // Made after the devices are added, so that Rebuild finds them.
        midi = std::make_unique<PortMidiThread>();
        outputs = midi->Rebuild(256).outputs;
        ASSERT_EQ(outputs.size(), 2u);
    }
    void TearDown() override
    {
        midi.reset();
        standin::Reset();
    }
    // Polls the state, which the MIDI thread changes. False means the send was still going when
    // `ms` ran out; true says only that it ended, whether done, cancelled or failed.
    static bool WaitUntilEnded(const std::shared_ptr<const OutputSend>& send, int ms = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (send->Now() == OutputSend::State::Sending && waited.elapsed() < ms)
            QTest::qSleep(2);
        return send->Now() != OutputSend::State::Sending;
    }
    static std::vector<std::vector<uint8_t>> Written(const char* output)
    {
        std::vector<std::vector<uint8_t>> messages;
        for (const standin::WrittenMessage& written : standin::WrittenTo(output))
            messages.push_back(written.bytes);
        return messages;
    }

    std::unique_ptr<PortMidiThread> midi;
    std::vector<OutputDevice> outputs;
};

TEST_F(SendTest, AMessageGoesOutAtOnceAndIsQueuedAsSent)
{
    const std::vector<uint8_t> note = { 0x90, 0x3C, 0x64 };
    const std::vector<uint8_t> request = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    EXPECT_EQ(outputs[0].name, "Synth");
    EXPECT_EQ(outputs[0].occurrence, 1);
    // The 1 picks the first output of that name; occurrences count from 1.
    const auto sent = midi->Send("Synth", 1, { { note }, { request } }, {});
    ASSERT_TRUE(WaitUntilEnded(sent));
    EXPECT_EQ(sent->Now(), OutputSend::State::Done);
    EXPECT_EQ(sent->BytesWritten(), 9u);
    EXPECT_EQ(Written("Synth"), (std::vector<std::vector<uint8_t>> { note, request }));
    EXPECT_TRUE(Written("Drums").empty());
    // As PortMidi would read them back: the note a read, the SysEx four bytes a read.
    std::vector<std::vector<uint8_t>> queued;
    // Popped only after the send has ended, so an empty queue means that nothing more is to come.
    while (const std::optional<InputEntry> entry = outputs[0].sent->Pop())
        queued.emplace_back(entry->Sent().begin(), entry->Sent().end());
    EXPECT_EQ(queued, (std::vector<std::vector<uint8_t>> { note, { 0xF0, 0x7E, 0x7F, 0x06 }, { 0x01, 0xF7 } }));
}

TEST_F(SendTest, SysExMessagesGoAtTheByteRateWithThePauseBetween)
{
    // 1,000 bytes at 31,250 a second take 32 ms; then 100 ms of pause.
    const auto sent = midi->Send("Synth", 1, { { SysEx(1000) }, { SysEx(1000) } }, { 100, 31250 });
    ASSERT_TRUE(WaitUntilEnded(sent));
    const std::vector<standin::WrittenMessage> written = standin::WrittenTo("Synth");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].bytes, SysEx(1000));
    // 2 ms are allowed for the rounding of the times, so the two must be at least 130 ms apart.
    EXPECT_GE(written[1].ms - written[0].ms, 32 + 100 - 2) << "the second began after the first had left and the pause";
}

TEST_F(SendTest, SendsToOneOutputGoOneAfterAnotherAndACancelledSysExEndsWithF7)
{
    // 10,000 bytes at 3,125 a second would take 3.2 s.
    const auto dump = midi->Send("Synth", 1, { { SysEx(10000) } }, {});
    const auto note = midi->Send("Synth", 1, { { { 0x90, 0x3C, 0x64 } } }, {});
    const auto drums = midi->Send("Drums", 1, { { { 0x99, 0x24, 0x7F } } }, {});
    ASSERT_TRUE(WaitUntilEnded(drums, 500)) << "another output does not wait";
    QTest::qSleep(100);
    // By now only some hundreds of the dump's bytes are out: a piece of 60 goes every 19.2 ms.
    EXPECT_EQ(note->Now(), OutputSend::State::Sending) << "it waits for the dump";
    midi->Cancel(dump);
    // The dump alone had about three seconds left, so the note can end within 500 ms only if the
    // cancel frees the output. As the note waits its turn, its end also means the dump has ended,
    // and the dump's state can be read without another wait.
    ASSERT_TRUE(WaitUntilEnded(note, 500));
    EXPECT_EQ(dump->Now(), OutputSend::State::Cancelled);
    EXPECT_GT(dump->BytesWritten(), 0u);
    EXPECT_LT(dump->BytesWritten(), 10000u);
    const std::vector<std::vector<uint8_t>> written = Written("Synth");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].front(), 0xF0);
    EXPECT_EQ(written[0].back(), 0xF7) << "ended";
    // The F7 that ends a cancelled SysEx is written on top of the send's own bytes and is not
    // counted in BytesWritten.
    EXPECT_EQ(written[0].size(), dump->BytesWritten() + 1);
    EXPECT_EQ(written[1], (std::vector<uint8_t> { 0x90, 0x3C, 0x64 }));
}

TEST_F(SendTest, AnOutputThatCannotBeOpenedOrWrittenOrIsGoneFailsTheSendSayingWhy)
{
    // Set after Rebuild and still met by the send: the output is opened for sending, not when the
    // devices are listed.
    standin::SetOpenFails("Synth", true);
    const auto refused = midi->Send("Synth", 1, { { { 0x90, 0x3C, 0x64 } } }, {});
    ASSERT_TRUE(WaitUntilEnded(refused));
    EXPECT_EQ(refused->Now(), OutputSend::State::Failed);
    EXPECT_TRUE(refused->Error().startsWith("Synth could not be opened: ")) << refused->Error().toStdString();

    // Drums, because Synth still refuses to open and would fail before any write.
    standin::SetWriteFails("Drums", true);
    const auto unwritten = midi->Send("Drums", 1, { { { 0x99, 0x24, 0x7F } } }, {});
    ASSERT_TRUE(WaitUntilEnded(unwritten));
    EXPECT_TRUE(unwritten->Error().startsWith("Drums could not be written to: ")) << unwritten->Error().toStdString();

    // There is only one Synth. Send still returns a send to wait on, which ends with the reason,
    // and the error names the occurrence asked for.
    const auto nowhere = midi->Send("Synth", 2, { { { 0x90, 0x3C, 0x64 } } }, {});
    ASSERT_TRUE(WaitUntilEnded(nowhere));
    EXPECT_EQ(nowhere->Error(), "Synth 2 is not there any more");
}

TEST_F(SendTest, ARescanInTheMiddleOfASysExEndsItWithF7AndSaysSo)
{
    const auto dump = midi->Send("Synth", 1, { { SysEx(10000) } }, {});
    // Long enough for a few pieces to go out, so that the rescan finds the SysEx begun and far
    // from its end.
    QTest::qSleep(50);
    outputs = midi->Rebuild(256).outputs;
    ASSERT_TRUE(WaitUntilEnded(dump, 100));
    // Failed, not Cancelled: nobody asked for this send to stop.
    EXPECT_EQ(dump->Now(), OutputSend::State::Failed);
    EXPECT_TRUE(dump->Error().contains("scanned again")) << dump->Error().toStdString();
    const std::vector<std::vector<uint8_t>> written = Written("Synth");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].back(), 0xF7);
    // The output is written to again after the rescan, with the same queue for the display.
    const auto note = midi->Send("Synth", 1, { { { 0x90, 0x3C, 0x64 } } }, {});
    ASSERT_TRUE(WaitUntilEnded(note));
    EXPECT_EQ(note->Now(), OutputSend::State::Done);
    EXPECT_EQ(Written("Synth").size(), 2u);
}

} // namespace
