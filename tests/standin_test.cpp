// The stand-in PortMidi that every other test stands on: its receive
// behaviour, enumeration, dead streams and scenarios.

#include <cctype>
#include <thread>

#include <fstream>
#include <gtest/gtest.h>
#include <portmidi.h>

#include <algorithm>
#include <chrono>

#include "PortTimeProc.h"
#include "Scenario.h"
#include "standin.h"

namespace {

class StandinTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::SetTime(1000);
    }
    void TearDown() override { standin::Reset(); }

    // Initialises the library and opens device `device` with a queue of `size`.
    PortMidiStream* Open(int device, int32_t size = 64)
    {
        PortMidiStream* stream = nullptr;
        EXPECT_EQ(Pm_OpenInput(&stream, device, nullptr, size, nullptr, nullptr), pmNoError);
        return stream;
    }

    static std::vector<PmMessage> Drain(PortMidiStream* stream)
    {
        std::vector<PmMessage> messages;
        PmEvent event;
        while (Pm_Poll(stream) == pmGotData) {
            const int read = Pm_Read(stream, &event, 1);
            if (read == 1)
                messages.push_back(event.message);
            else
                messages.push_back(read); // errors show in line, in order
        }
        return messages;
    }
};

struct ParseCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<PmMessage> messages;
    bool sequencerHoldsSysEx = true; // false: bytes reach PortMidi as they come
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.what;
}

std::string CaseName(const testing::TestParamInfo<ParseCase>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class StandinParserTest : public StandinTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(StandinParserTest, DeviceBytesBecomeMessagesAsPortMidiQueuesThem)
{
    standin::AddInput("In");
    standin::SetSequencerHoldsSysEx(GetParam().sequencerHoldsSysEx);
    Pm_Initialize();
    PortMidiStream* stream = Open(0);
    ASSERT_TRUE(standin::Send("In", GetParam().bytes));
    EXPECT_EQ(Drain(stream), GetParam().messages) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, StandinParserTest, testing::Values(
    ParseCase { "note on", { 0x90, 0x3C, 0x64 }, { 0x643C90 } },
    ParseCase { "running status", { 0x90, 0x3C, 0x64, 0x3E, 0x00 }, { 0x643C90, 0x003E90 } },
    ParseCase { "program change takes one data byte", { 0xC5, 0x00, 0x07 }, { 0x0000C5, 0x0007C5 } },
    ParseCase { "data byte without status is dropped", { 0x3C, 0x90, 0x3C, 0x64 }, { 0x643C90 } },
    ParseCase { "system common ends running status", { 0x90, 0x3C, 0x64, 0xF6, 0x3C, 0x64 }, { 0x643C90, 0xF6 } },
    ParseCase { "song position", { 0xF2, 0x10, 0x20 }, { 0x2010F2 } },
    ParseCase { "real-time between data bytes is its own event", { 0x90, 0xF8, 0x3C, 0x64 }, { 0xF8, 0x643C90 } },
    ParseCase { "sysex packed four bytes an event, earliest lowest",
        { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x02, 0x00, 0x01, 0xF7 },
        { 0x4C1043F0, 0x007E0000, static_cast<PmMessage>(0xF7010002) } },
    ParseCase { "short sysex padded with zeros", { 0xF0, 0x7E, 0xF7 }, { 0xF77EF0 } },
    ParseCase { "clock inside a short sysex overtakes it in the sequencer", { 0xF0, 0x01, 0x02, 0xF8, 0x03, 0x04, 0x05, 0xF7 },
        { 0xF8, 0x030201F0, 0xF70504 } },
    ParseCase { "clock embedded in sysex at byte 0", { 0xF0, 0x01, 0x02, 0x03, 0xF8, 0x04, 0xF7 }, { 0x030201F0, 0xF704F8 }, false },
    ParseCase { "clock embedded in sysex at byte 1", { 0xF0, 0x01, 0x02, 0x03, 0x04, 0xF8, 0xF7 }, { 0x030201F0, 0xF7F804 }, false },
    ParseCase { "clock embedded in sysex at byte 2", { 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF8, 0xF7 },
        { 0x030201F0, static_cast<PmMessage>(0xF7F80504) }, false },
    ParseCase { "clock embedded in sysex at byte 3", { 0xF0, 0x01, 0x02, 0xF8, 0xF7 }, { static_cast<PmMessage>(0xF80201F0), 0xF7 }, false },
    ParseCase { "the sequencer forgets a short sysex cut short", { 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 }, { 0x643C90 } },
    ParseCase { "the sequencer forgets a short sysex cut by a new one", { 0xF0, 0x01, 0xF0, 0x02, 0xF7 }, { 0xF702F0 } },
    ParseCase { "status byte cuts a sysex short", { 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 }, { 0x0201F0, 0x643C90 }, false },
    ParseCase { "new F0 inside sysex starts a new one", { 0xF0, 0x01, 0xF0, 0x02, 0xF7 }, { 0x01F0, 0xF702F0 }, false },
    ParseCase { "active sensing is filtered", { 0xFE, 0x90, 0x3C, 0x64, 0xFE }, { 0x643C90 } }
), CaseName);

TEST_F(StandinTest, TheSequencerPassesALongSysExOnIn256BytePiecesJoinedWithoutASeam)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0, 256);
    std::vector<uint8_t> dump { 0xF0 };
    for (int i = 1; i < 300; ++i)
        dump.push_back(static_cast<uint8_t>(i % 128));
    std::vector<uint8_t> firstPart(dump.begin(), dump.begin() + 255);
    ASSERT_TRUE(standin::Send("In", firstPart));
    EXPECT_TRUE(Drain(stream).empty()) << "held until 256 bytes have come";
    std::vector<uint8_t> rest(dump.begin() + 255, dump.end());
    rest.insert(rest.begin() + 10, 0xF8); // a clock inside the second piece
    rest.push_back(0xF7);
    ASSERT_TRUE(standin::Send("In", rest));
    // Bytes 0..255 in 64 words; then PortMidi is inside the SysEx, so the clock
    // that overtakes the second piece is packed into the next word.
    const std::vector<PmMessage> messages = Drain(stream);
    ASSERT_GE(messages.size(), 65u);
    EXPECT_EQ(messages[0], 0x030201F0u);
    EXPECT_EQ(messages[63], static_cast<PmMessage>(0x7F7E7D7C));
    EXPECT_EQ(messages[64] & 0xFF, 0xF8u);
    std::vector<uint8_t> unpacked;
    for (PmMessage message : messages)
        for (int b = 0; b < 4; ++b)
            unpacked.push_back(static_cast<uint8_t>(static_cast<uint32_t>(message) >> (8 * b)));
    unpacked.erase(std::remove(unpacked.begin(), unpacked.end(), 0xF8), unpacked.end());
    unpacked.resize(dump.size() + 1);
    dump.push_back(0xF7);
    EXPECT_EQ(unpacked, dump);
}

// Measured with Debian's PortMidi on the kernel's sequencer: the sequencer
// forgets the unfinished piece, and PortMidi drops the message that cut the
// SysEx short; the next one arrives.
TEST_F(StandinTest, AMessageThatCutsALongSysExShortIsDropped)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0, 256);
    std::vector<uint8_t> bytes { 0xF0 };
    bytes.resize(300, 0x11);
    bytes.insert(bytes.end(), { 0x90, 0x3E, 0x64, 0x90, 0x3F, 0x64 });
    ASSERT_TRUE(standin::Send("In", bytes));
    const std::vector<PmMessage> messages = Drain(stream);
    ASSERT_EQ(messages.size(), 65u);
    EXPECT_EQ(messages[0], 0x111111F0u);
    EXPECT_EQ(messages[63], 0x11111111u);
    EXPECT_EQ(messages[64], 0x643F90u);
}

TEST_F(StandinTest, EventsCarryPortTimeWhenOpenedWithItAndTheQueueTimeOtherwise)
{
    standin::AddInput("In");
    standin::UseRealClock();
    Pt_Start(1, nullptr, nullptr);
    Pm_Initialize();
    PortMidiStream* withPortTime = nullptr;
    ASSERT_EQ(Pm_OpenInput(&withPortTime, 0, nullptr, 64, PortTimeProc(), nullptr), pmNoError);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Pm_Terminate(); // the queue's clock starts again
    Pm_Initialize();
    PortMidiStream* without = Open(0);
    withPortTime = nullptr;
    ASSERT_EQ(Pm_Close(without), pmNoError);
    ASSERT_EQ(Pm_OpenInput(&withPortTime, 0, nullptr, 64, PortTimeProc(), nullptr), pmNoError);
    standin::Send("In", { 0x90, 0x3C, 0x64 });
    PmEvent event {};
    ASSERT_EQ(Pm_Read(withPortTime, &event, 1), 1);
    EXPECT_GE(event.timestamp, 30) << "PortTime runs on across the re-initialisation";
    ASSERT_EQ(Pm_Close(withPortTime), pmNoError);
    without = Open(0);
    standin::Send("In", { 0x90, 0x3C, 0x64 });
    ASSERT_EQ(Pm_Read(without, &event, 1), 1);
    EXPECT_LT(event.timestamp, 30) << "the queue's clock started again";
}

TEST_F(StandinTest, ActiveSensingPassesOnceTheFilterIsChanged)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0);
    ASSERT_EQ(Pm_SetFilter(stream, 0), pmNoError);
    standin::Send("In", { 0xFE });
    EXPECT_EQ(Drain(stream), std::vector<PmMessage> { 0xFE });
}

TEST_F(StandinTest, EventsCarryTheClockAtArrival)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0);
    standin::SetTime(1234567);
    standin::Send("In", { 0x90, 0x3C, 0x64 });
    PmEvent event {};
    ASSERT_EQ(Pm_Read(stream, &event, 1), 1);
    EXPECT_EQ(event.timestamp, 1234567);
}

TEST_F(StandinTest, OverflowFlushesTheQueueAndIsReportedOnceByTheNextRead)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0, 4);
    for (int note = 0; note < 5; ++note)
        standin::Send("In", { 0x90, static_cast<uint8_t>(note), 0x40 });
    ASSERT_EQ(Pm_Poll(stream), pmGotData);
    PmEvent event {};
    EXPECT_EQ(Pm_Read(stream, &event, 1), pmBufferOverflow);
    EXPECT_EQ(Pm_Poll(stream), pmNoData) << "everything waiting was lost";

    standin::Send("In", { 0x90, 0x10, 0x40 });
    EXPECT_EQ(Drain(stream), std::vector<PmMessage> { 0x401090 }) << "reading resumes with the next message";
}

TEST_F(StandinTest, OverflowEndsASysExInProgress)
{
    standin::AddInput("In");
    Pm_Initialize();
    PortMidiStream* stream = Open(0, 2);
    standin::Send("In", { 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B });
    standin::Send("In", { 0x0C, 0x0D, 0x0E, 0x0F, 0xF7, 0x90, 0x3C, 0x64 });
    EXPECT_EQ(Drain(stream), (std::vector<PmMessage> { pmBufferOverflow, 0x643C90 }))
        << "the rest of the SysEx is not a new message";
}

TEST_F(StandinTest, TheDeviceTableChangesOnlyWhenTheLibraryIsInitialisedAgain)
{
    standin::AddInput("A");
    standin::AddOutput("Out");
    Pm_Initialize();
    ASSERT_EQ(Pm_CountDevices(), 2);
    EXPECT_STREQ(Pm_GetDeviceInfo(0)->name, "A");
    EXPECT_TRUE(Pm_GetDeviceInfo(0)->input);
    EXPECT_FALSE(Pm_GetDeviceInfo(1)->input);
    EXPECT_EQ(Pm_GetDeviceInfo(2), nullptr);

    standin::AddInput("B");
    standin::Unplug("A");
    EXPECT_EQ(Pm_CountDevices(), 2);
    EXPECT_STREQ(Pm_GetDeviceInfo(0)->name, "A");

    Pm_Terminate();
    EXPECT_EQ(Pm_CountDevices(), 0);
    Pm_Initialize();
    ASSERT_EQ(Pm_CountDevices(), 2);
    EXPECT_STREQ(Pm_GetDeviceInfo(0)->name, "Out");
    EXPECT_STREQ(Pm_GetDeviceInfo(1)->name, "B");
}

TEST_F(StandinTest, OpeningFailsForBrokenOutputOrAlreadyOpenDevices)
{
    standin::AddInput("A");
    standin::AddOutput("Out");
    standin::AddInput("Broken");
    standin::SetOpenFails("Broken", true);
    Pm_Initialize();
    PortMidiStream* stream = nullptr;
    EXPECT_EQ(Pm_OpenInput(&stream, 2, nullptr, 16, nullptr, nullptr), pmHostError);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(Pm_OpenInput(&stream, 1, nullptr, 16, nullptr, nullptr), pmInvalidDeviceId);
    EXPECT_EQ(Pm_OpenInput(&stream, 7, nullptr, 16, nullptr, nullptr), pmInvalidDeviceId);
    Open(0);
    EXPECT_EQ(Pm_OpenInput(&stream, 0, nullptr, 16, nullptr, nullptr), pmInvalidDeviceId);
    EXPECT_EQ(standin::OpenStreamCount(), 1);

    standin::SetOpenFails("Broken", false);
    EXPECT_EQ(Pm_OpenInput(&stream, 2, nullptr, 16, nullptr, nullptr), pmNoError);
}

TEST_F(StandinTest, EveryCallOnAStreamFromBeforeATerminateFailsAndIsCounted)
{
    standin::AddInput("A");
    Pm_Initialize();
    PortMidiStream* old = Open(0);
    Pm_Terminate();
    Pm_Initialize();
    PortMidiStream* fresh = Open(0);
    ASSERT_EQ(standin::InvalidStreamCalls(), 0);

    PmEvent event {};
    EXPECT_LT(Pm_Poll(old), 0);
    EXPECT_LT(Pm_Read(old, &event, 1), 0);
    EXPECT_LT(Pm_Close(old), 0);
    EXPECT_EQ(standin::InvalidStreamCalls(), 3);

    standin::Send("A", { 0x90, 0x3C, 0x64 });
    EXPECT_EQ(Drain(fresh), std::vector<PmMessage> { 0x643C90 }) << "the new stream is untouched";
    EXPECT_EQ(Pm_Close(fresh), pmNoError);
    EXPECT_LT(Pm_Close(fresh), 0) << "closing twice is an invalid call too";
    EXPECT_EQ(standin::InvalidStreamCalls(), 4);
}

TEST_F(StandinTest, BytesForADeviceWithoutAnOpenStreamAreLost)
{
    standin::AddInput("A");
    Pm_Initialize();
    EXPECT_FALSE(standin::Send("A", { 0x90, 0x3C, 0x64 }));
    PortMidiStream* stream = Open(0);
    EXPECT_TRUE(Drain(stream).empty());
    standin::Unplug("A");
    EXPECT_FALSE(standin::Send("A", { 0x90, 0x3C, 0x64 })) << "an unplugged device sends nothing more";
}

TEST_F(StandinTest, ADeviceSendsOnItsInputWhenItsOutputHasTheSameName)
{
    // A synth shows as an input and an output of one name; the output, added
    // last, must not swallow what the synth sends.
    standin::AddInput("Synth");
    standin::AddOutput("Synth");
    Pm_Initialize();
    PortMidiStream* stream = Open(0);
    EXPECT_TRUE(standin::Send("Synth", { 0xC0, 0x05 }));
    EXPECT_EQ(standin::QueuedEvents("Synth"), 1);
    EXPECT_EQ(Drain(stream), std::vector<PmMessage> { Pm_Message(0xC0, 0x05, 0) });
}

TEST_F(StandinTest, SendIfRoomRefusesWhatTheQueueCannotHold)
{
    standin::AddInput("A");
    Pm_Initialize();
    PortMidiStream* stream = Open(0, 4);
    int accepted = 0;
    while (standin::SendIfRoom("A", { 0x90, 0x3C, 0x64 }) && accepted < 10)
        ++accepted;
    EXPECT_GT(accepted, 0);
    EXPECT_LE(accepted, 4);
    const auto messages = Drain(stream);
    EXPECT_EQ(static_cast<int>(messages.size()), accepted);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), pmBufferOverflow), 0);
}

TEST(StandinScenario, LinesComeBackInTimeOrder)
{
    std::string error;
    const auto lines = standin::ParseScenario(
        "# comment\n"
        "20 send \"Key board\" 90 3c 64   # trailing comment\n"
        "0 input \"Key board\"\n"
        "\n"
        "20 repeat 3 \"Key board\" F8\n"
        "5 fail \"Key board\"\n"
        "30 send \"Port #2\" F8 # a # inside the quotes is the name's\n",
        error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].name, "Port #2");
    EXPECT_EQ(lines[4].bytes, (std::vector<uint8_t> { 0xF8 }));
    using Verb = standin::ScenarioLine::Verb;
    EXPECT_EQ(lines[0].verb, Verb::Input);
    EXPECT_EQ(lines[0].name, "Key board");
    EXPECT_EQ(lines[1].verb, Verb::Fail);
    EXPECT_EQ(lines[2].verb, Verb::Send);
    EXPECT_EQ(lines[2].bytes, (std::vector<uint8_t> { 0x90, 0x3C, 0x64 }));
    EXPECT_EQ(lines[3].verb, Verb::Repeat);
    EXPECT_EQ(lines[3].times, 3);
}

TEST(StandinScenario, BadLinesAreNamed)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "x input \"A\"", "line 1: expected a time in milliseconds" },
        { "0 input \"A\"\n0 wiggle \"A\"", "line 2: unknown verb \"wiggle\"" },
        { "0 input A", "line 1: expected a quoted device name" },
        { "0 send \"A\" 90 3C 1FF", "line 1: expected hex bytes" },
        { "0 send \"A\"", "line 1: expected hex bytes" },
        { "0 repeat 0 \"A\" F8", "line 1: expected a repeat count" },
        { "0 unplug \"A\" now", "line 1: unexpected text \"now\"" },
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_TRUE(standin::ParseScenario(text, error).empty()) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

// An output takes PortMidi's words as PortMidi does (a SysEx four bytes a
// word, a clock between its words); what is written is kept a message at a
// time, passed on where it loops, recorded, and an Identity Request answered.
TEST_F(StandinTest, WhatIsWrittenToAnOutputIsKeptLoopedRecordedAndAnswered)
{
    const std::string record = testing::TempDir() + "standin-record.txt";
    std::remove(record.c_str());
    std::string error;
    const auto lines = standin::ParseScenario("0 output \"Through\"\n0 input \"Through In\"\n0 output \"Synth\"\n"
                                              "0 loop \"Through\" \"Through In\"\n0 record \"Synth\" " + record + "\n"
                                              "0 answer \"Synth\" \"Through In\" F0 7E 10 06 02 41 F7\n", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].target, "Through In");
    EXPECT_EQ(lines[4].target, record);
    EXPECT_EQ(lines[5].bytes, (std::vector<uint8_t> { 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0xF7 }));
    ASSERT_EQ(standin::PlayScenario("0 output \"Through\"\n0 input \"Through In\"\n0 output \"Synth\"\n"
                                    "0 loop \"Through\" \"Through In\"\n0 record \"Synth\" " + record + "\n"
                                    "0 answer \"Synth\" \"Through In\" F0 7E 10 06 02 41 F7\n"), "");
    Pm_Initialize();
    PortMidiStream* in = Open(1);
    PortMidiStream* through = nullptr;
    PortMidiStream* synth = nullptr;
    ASSERT_EQ(Pm_OpenOutput(&through, 0, nullptr, 0, nullptr, nullptr, 0), pmNoError);
    ASSERT_EQ(Pm_OpenOutput(&synth, 2, nullptr, 0, nullptr, nullptr, 0), pmNoError);
    PortMidiStream* notAnInput = nullptr;
    EXPECT_EQ(Pm_OpenInput(&notAnInput, 0, nullptr, 64, nullptr, nullptr), pmInvalidDeviceId) << "an output is no input";

    EXPECT_EQ(Pm_WriteShort(through, 0, Pm_Message(0x90, 0x3C, 0x64)), pmNoError);
    PmEvent sysEx[] = { { 0x421041F0, 0 }, { 0xF8, 0 }, { 0xF77F, 0 } };
    EXPECT_EQ(Pm_Write(through, sysEx, 3), pmNoError);
    PmEvent stray { 0x3C, 0 };
    EXPECT_EQ(Pm_Write(through, &stray, 1), pmBadData) << "a data byte begins nothing";
    const auto written = standin::WrittenTo("Through");
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].bytes, (std::vector<uint8_t> { 0x90, 0x3C, 0x64 }));
    EXPECT_EQ(written[1].bytes, (std::vector<uint8_t> { 0xF8 })) << "the clock went out between the SysEx's words";
    EXPECT_EQ(written[2].bytes, (std::vector<uint8_t> { 0xF0, 0x41, 0x10, 0x42, 0x7F, 0xF7 }));
    EXPECT_EQ(Drain(in).size(), 4u) << "looped: the note, the SysEx's two words and the clock";

    unsigned char request[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    EXPECT_EQ(Pm_WriteSysEx(synth, 0, request), pmNoError);
    const std::vector<PmMessage> answer = Drain(in);
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0], 0x06107EF0u);
    std::ifstream recorded(record);
    std::string line;
    ASSERT_TRUE(std::getline(recorded, line));
    EXPECT_EQ(line, "1000 F0 7E 7F 06 01 F7");
    Pm_Close(through);
    Pm_Close(synth);
}

TEST_F(StandinTest, AScenarioLineSentLateCarriesTheTimeItNames)
{
    standin::AddInput("In");
    standin::UseRealClock();
    Pm_Initialize();
    PortMidiStream* stream = Open(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const int32_t named = standin::Now() - 100; // a player thread woken 100 ms late
    standin::SendAsOf("In", { 0xF8 }, named);
    standin::Send("In", { 0xF8 });
    PmEvent late {}, onTime {};
    ASSERT_EQ(Pm_Read(stream, &late, 1), 1);
    ASSERT_EQ(Pm_Read(stream, &onTime, 1), 1);
    EXPECT_NEAR(onTime.timestamp - late.timestamp, 100, 2);
}

TEST_F(StandinTest, AScenarioShapesTheFirstDeviceTableAndPlaysItsLinesOnTime)
{
    standin::UseRealClock();
    ASSERT_EQ(standin::PlayScenario(
                  "0 input \"A\"\n"
                  "0 output \"Out\"\n"
                  "30 send \"A\" 90 3C 64\n"
                  "40 repeat 100 \"A\" F8\n"),
        "");
    Pm_Initialize();
    ASSERT_EQ(Pm_CountDevices(), 2);
    PortMidiStream* stream = Open(0, 16);
    // The repeat waits for room in the 16-event queue, so nothing is lost.
    std::vector<PmMessage> received;
    PmEvent event;
    for (int tries = 0; tries < 2000 && received.size() < 101; ++tries) {
        while (Pm_Read(stream, &event, 1) == 1)
            received.push_back(event.message);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    standin::WaitForScenario();
    ASSERT_EQ(received.size(), 101u);
    EXPECT_EQ(received.front(), 0x643C90);
    EXPECT_EQ(std::count(received.begin(), received.end(), 0xF8), 100);
}

} // namespace
