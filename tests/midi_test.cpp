// The MIDI layer: the MIDI thread and its queues, the kernel's queue, the
// set-up watcher on a real sequencer.

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "midi/InputEventQueue.h"
#include "midi/KernelInputQueue.h"
#include "midi/PortMidiThread.h"
#include "midi/PortMidiWords.h"
#include "midi/SequencerClientsFile.h"
#include "midi/SetupWatcher.h"
#include "standin.h"

namespace {

// As the kernel (6.1) wrote it in the VM after a burst of 2,000 notes.
// On the kernel's sequencer (the real-stack VM has one): the set-up watcher
// registered as the window registers it.
class SequencerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral("/dev/snd/seq")))
            GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
        watcher = std::make_unique<SetupWatcher>([this] { ++changes; });
        ASSERT_TRUE(watcher->Register(QStringLiteral("test")));
        ASSERT_TRUE(watcher->IsRegistered());
        QTest::qWait(100);
        changes = 0;
        log.Clear();
    }

    LogCapture log;
    std::unique_ptr<SetupWatcher> watcher;
    int changes = 0;
};

TEST_F(SequencerTest, TheAlsaSequencerAnnouncesANewPort)
{
    snd_seq_t* other = nullptr;
    ASSERT_GE(snd_seq_open(&other, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    snd_seq_set_client_name(other, "kestrapod test port");
    ASSERT_GE(snd_seq_create_simple_port(other, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return changes > 0; }, 2000));
    EXPECT_GE(log.Count("MacSetupChanged"), 1);
    snd_seq_close(other);
}

// PortMidi's own client comes and goes at every re-initialisation, and opens a
// port for every stream; none of it is a device change.
TEST_F(SequencerTest, ClientsWithoutReadablePortsAreNoSetupChange)
{
    for (int round = 0; round < 3; ++round) {
        snd_seq_t* other = nullptr;
        ASSERT_GE(snd_seq_open(&other, "default", SND_SEQ_OPEN_DUPLEX, 0), 0);
        ASSERT_GE(snd_seq_create_simple_port(other, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_READ,
                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION), 0);
        QTest::qWait(100);
        snd_seq_close(other);
        QTest::qWait(100);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(log.Count("MacSetupChanged"), 0);
}

TEST(SequencerClientsFile, TheInputPoolFailuresOfOneClient)
{
    const std::string file = "Client info\n  cur  clients : 6\n\n"
        "Client   0 : \"System\" [Kernel Legacy]\n  Port   0 : \"Timer\" (Rwe-)\n"
        "Client 128 : \"test\" [User Legacy]\n  Port   0 : \"test\" (-w--)\n    Connected From: 0:1\n"
        "  Input pool :\n    Pool size          : 200\n    Cells in use       : 0\n"
        "    Peak cells in use  : 10\n    Alloc success      : 11\n    Alloc failures     : 3\n"
        "Client 130 : \"Client-130\" [User Legacy]\n  Port   1 : \"port-1\" (rwe-)\n"
        "  Output pool :\n    Pool size          : 500\n    Alloc failures     : 7\n"
        "  Input pool :\n    Pool size          : 200\n    Cells in use       : 0\n"
        "    Peak cells in use  : 200\n    Alloc success      : 602\n    Alloc failures     : 1600\n";
    EXPECT_EQ(InputPoolFailures(file, 130), 1600) << "the input pool's, not the output pool's";
    EXPECT_EQ(InputPoolFailures(file, 128), 3);
    EXPECT_EQ(InputPoolFailures(file, 0), -1) << "a kernel client has no input pool";
    EXPECT_EQ(InputPoolFailures(file, 13), -1);
    EXPECT_EQ(InputPoolFailures(file, 30), -1) << "not a part of another client's number";
}

// On the kernel's sequencer: the queue of a client opened for input and
// output on this thread (as PortMidi opens its own) grows to 2,000 events and
// then holds a burst that 200 could not; clients opened one way, or on another
// thread, are left alone.
TEST(AlsaKernelInputQueue, GrowsTheDuplexClientOfThisThreadAndHoldsABurst)
{
    if (!QFile::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
    const auto inputQueueSize = [](snd_seq_t* seq) {
        snd_seq_client_pool_t* pool = nullptr;
        snd_seq_client_pool_alloca(&pool);
        return snd_seq_get_client_pool(seq, pool) < 0 ? -1 : static_cast<int>(snd_seq_client_pool_get_input_pool(pool));
    };
    snd_seq_t* duplex = nullptr;
    snd_seq_t* inputOnly = nullptr;
    snd_seq_t* otherThread = nullptr;
    snd_seq_t* sender = nullptr;
    ASSERT_GE(snd_seq_open(&duplex, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK), 0);
    ASSERT_GE(snd_seq_open(&inputOnly, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK), 0);
    std::thread([&] { snd_seq_open(&otherThread, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK); }).join();
    ASSERT_NE(otherThread, nullptr);
    ASSERT_GE(snd_seq_open(&sender, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    const int defaultSize = inputQueueSize(duplex);

    MakePlatformKernelInputQueue()->Enlarge();
    EXPECT_EQ(inputQueueSize(duplex), 2000) << "it was " << defaultSize;
    EXPECT_EQ(inputQueueSize(inputOnly), defaultSize);
    EXPECT_EQ(inputQueueSize(otherThread), defaultSize);

    // 1,500 notes sent at once, with nothing read meanwhile, all arrive.
    const int in = snd_seq_create_simple_port(duplex, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, SND_SEQ_PORT_TYPE_APPLICATION);
    const int out = snd_seq_create_simple_port(sender, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(snd_seq_connect_to(sender, out, snd_seq_client_id(duplex), in), 0);
    constexpr int kBurst = 1500;
    for (int k = 0; k < kBurst; ++k) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, 0, 60, 1 + k % 127);
        snd_seq_ev_set_source(&event, out);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        ASSERT_GE(snd_seq_event_output_direct(sender, &event), 0) << "note " << k << " did not fit";
    }
    int received = 0;
    snd_seq_event_t* event = nullptr;
    int result = 0;
    while ((result = snd_seq_event_input(duplex, &event)) >= 0)
        received += event && event->type == SND_SEQ_EVENT_NOTEON ? 1 : 0;
    EXPECT_EQ(result, -EAGAIN) << "the sequencer reports an overflow (-ENOSPC is " << -ENOSPC << ")";
    EXPECT_EQ(received, kBurst);

    for (snd_seq_t* seq : { duplex, inputOnly, otherThread, sender })
        snd_seq_close(seq);
}

// The program's own port, on the kernel's sequencer: a client and a port
// named "kestrapod" that others can write to and connect to, but not read;
// what a program sends there (a note, a SysEx as the sequencer cuts it,
// a clock inside it) is queued as PortMidi would hand it over.
TEST(AlsaProgramPort, OthersCanSendToItAndWhatTheySendIsQueuedAsReads)
{
    if (!QFile::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
    standin::Reset();
    PortMidiThread midi;
    const std::shared_ptr<InputEventQueue> queue = midi.Rebuild(256).programPort;
    ASSERT_NE(queue, nullptr);
    snd_seq_t* sender = nullptr;
    ASSERT_GE(snd_seq_open(&sender, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_t* port = nullptr;
    snd_seq_port_info_alloca(&port);
    int found = -1;
    unsigned capabilities = 0;
    snd_seq_client_info_set_client(client, -1);
    while (found < 0 && snd_seq_query_next_client(sender, client) >= 0) {
        if (std::string(snd_seq_client_info_get_name(client)) != "kestrapod")
            continue;
        snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
        snd_seq_port_info_set_port(port, -1);
        if (snd_seq_query_next_port(sender, port) >= 0 && std::string(snd_seq_port_info_get_name(port)) == "kestrapod") {
            found = snd_seq_client_info_get_client(client);
            capabilities = snd_seq_port_info_get_capability(port);
        }
    }
    ASSERT_GE(found, 0) << "no client and port named kestrapod";
    EXPECT_TRUE(capabilities & SND_SEQ_PORT_CAP_WRITE);
    EXPECT_TRUE(capabilities & SND_SEQ_PORT_CAP_SUBS_WRITE);
    EXPECT_FALSE(capabilities & (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)) << "nothing is read from it";
    const int out = snd_seq_create_simple_port(sender, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(snd_seq_connect_to(sender, out, found, snd_seq_port_info_get_port(port)), 0);
    const auto send = [&](auto&& set) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        set(event);
        snd_seq_ev_set_source(&event, out);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        ASSERT_GE(snd_seq_event_output_direct(sender, &event), 0);
    };
    unsigned char dump[] = { 0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0xF7 };
    send([](snd_seq_event_t& event) { snd_seq_ev_set_noteon(&event, 0, 60, 100); });
    send([&](snd_seq_event_t& event) { snd_seq_ev_set_sysex(&event, sizeof dump, dump); });
    send([](snd_seq_event_t& event) { event.type = SND_SEQ_EVENT_CLOCK; });
    std::vector<std::vector<uint8_t>> reads;
    QElapsedTimer waited;
    waited.start();
    while (reads.size() < 4 && waited.elapsed() < 2000) {
        while (const std::optional<InputEntry> entry = queue->Pop())
            reads.emplace_back(entry->Sent().begin(), entry->Sent().end());
        QTest::qSleep(5);
    }
    EXPECT_EQ(reads, (std::vector<std::vector<uint8_t>> { { 0x90, 60, 100 }, { 0xF0, 0x41, 0x10, 0x42 }, { 0x12, 0x40, 0xF7 }, { 0xF8 } }));
    snd_seq_close(sender);
}

// The kernel's queue as a test shapes it: it drops events as soon as a stream
// is open, as when a device sends into it before the MIDI thread's first read.
class KernelQueueDroppingOnceOpen : public KernelInputQueue {
public:
    explicit KernelQueueDroppingOnceOpen(int& enlarged) : enlarged_(enlarged) {}
    void Enlarge() override
    {
        EXPECT_EQ(standin::OpenStreamCount(), 0) << "grown after a stream opened";
        ++enlarged_;
    }
    int64_t DroppedEvents() override { return standin::OpenStreamCount() > 0 ? 5 : 0; }

private:
    int& enlarged_;
};

TEST(PortMidiThreadKernelQueue, IsGrownAtEveryStartAndADropBeforeTheFirstReadIsShown)
{
    standin::Reset();
    standin::AddInput("In A");
    int enlarged = 0;
    PortMidiThread input(PortMidiThread::Polling::ByCaller, std::make_unique<KernelQueueDroppingOnceOpen>(enlarged));
    for (int start = 1; start <= 2; ++start) {
        const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
        EXPECT_EQ(enlarged, start);
        ASSERT_EQ(inputs.size(), 1u);
        // The drop count is read every 100 ms while all is quiet.
        InputEventQueue& queue = *inputs.front().queue;
        QElapsedTimer waited;
        waited.start();
        while (queue.Empty() && waited.elapsed() < 1000) {
            input.PollOnce();
            QTest::qSleep(5);
        }
        const std::optional<InputEntry> entry = queue.Pop();
        ASSERT_TRUE(entry.has_value()) << "start " << start;
        EXPECT_EQ(entry->loss, LossCause::KernelQueue) << "start " << start;
    }
}

// The MIDI thread's queue: events in order, and a loss mark where the queue
// was full (in place of what was dropped) or where PortMidi or the kernel lost
// messages. Each step pushes (E: an event numbered from 1, L: PortMidi's loss),
// lets the producer put a waiting mark in (F, as the MIDI thread does at
// every pass) or pops one entry (P); what the pops give is compared, in order.
TEST(InputEventQueue, LossMarksStandWhereMessagesWereLost)
{
    struct Case {
        const char* steps;
        const char* popped; // a digit per event, a loss mark by its cause (L PortMidi's, Q this queue's), - for nothing
    };
    for (const Case& c : {
             Case { "EEPP", "12" },
             Case { "EEEEEEPPPPP", "1234-" },        // full: 5 and 6 are dropped, the mark waits for room
             Case { "EEEEEEPPEPPPP", "12" "34Q7" },  // room again: the mark, then the next event
             Case { "ELEPPP", "1L3" },               // a loss between two events stays between them
             Case { "EEEELLPPEPPPP", "12" "34L7" },  // two losses while full: one mark
             Case { "EEEEELPPPPPP", "1234--" },      // the mark waits for room and for the producer
             Case { "EEEEELFPPPPFPP", "1234Q-" },    // one mark, with the first cause, put in once there is room
                                                     // though nothing more is sent
         }) {
        InputEventQueue queue(4);
        std::string popped;
        int number = 0;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'E') {
                ++number;
                InputEntry event;
                event.bytes[0] = static_cast<uint8_t>(number);
                event.size = 1;
                event.timestamp = number;
                queue.PushEvent(event);
            } else if (*step == 'L') {
                ++number;
                queue.PushLoss(LossCause::LibraryQueue, number);
            } else if (*step == 'F') {
                queue.FlushPendingLoss();
            } else {
                const auto entry = queue.Pop();
                if (!entry)
                    popped += '-';
                else if (entry->IsLoss())
                    popped += entry->loss == LossCause::LibraryQueue ? 'L' : entry->loss == LossCause::HandOverQueue ? 'Q' : '?';
                else
                    popped += static_cast<char>('0' + entry->bytes[0]);
            }
        }
        EXPECT_EQ(popped, c.popped) << c.steps;
    }
}

// What crosses from the MIDI thread to the display: a message word with its
// time, byte 0 lowest, or a loss mark with its cause.
TEST(InputEventQueue, AnEntryIsAMessageWithItsTimeOrALossWithItsCause)
{
    auto queue = std::make_shared<InputEventQueue>(8);
    PortMidiWords words;
    queue->PushEvent(words.Entry(0x643C90, 7));
    queue->PushLoss(LossCause::KernelQueue, 9);
    EXPECT_FALSE(queue->Empty());
    const std::optional<InputEntry> note = queue->Pop();
    ASSERT_TRUE(note.has_value());
    EXPECT_FALSE(note->IsLoss());
    EXPECT_EQ(std::vector<int>({ note->Byte(0), note->Byte(1), note->Byte(2), note->Byte(3) }), std::vector<int>({ 0x90, 0x3C, 0x64, 0 }));
    EXPECT_EQ(note->timestamp, 7);
    const std::optional<InputEntry> loss = queue->Pop();
    ASSERT_TRUE(loss.has_value());
    EXPECT_TRUE(loss->IsLoss());
    EXPECT_EQ(loss->loss, LossCause::KernelQueue);
    EXPECT_EQ(loss->timestamp, 9) << "a loss keeps the time it was seen";
    EXPECT_TRUE(queue->Empty());
    EXPECT_FALSE(queue->Pop().has_value());
}

// Which bytes of PortMidi's words a device sent: a message's status and its
// data bytes (MIDI 1.0's count), a SysEx's four bytes a word up to its F7,
// whatever PortMidi packed into the word (an F0 or a status byte too) while
// it is inside a SysEx, which a status byte in the low byte ends.
TEST(PortMidiWords, EachWordGivesTheBytesTheDeviceSent)
{
    struct Step {
        uint32_t word;
        int size;
        bool inSysExAfter;
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> streams {
        { "messages", { { 0x643C90, 3, false }, { 0x05C0, 2, false }, { 0x40D0, 2, false }, { 0x2010F2, 3, false },
                          { 0x31F1, 2, false }, { 0x07F3, 2, false }, { 0xF6, 1, false }, { 0xF8, 1, false }, { 0xF7, 1, false } } },
        { "a SysEx over three words", { { 0x421041F0, 4, true }, { 0x78563412, 4, true }, { 0x0000F701, 2, false }, { 0x643C90, 3, false } } },
        { "real-time inside a SysEx, at the low byte too", { { 0x030201F0, 4, true }, { 0x000000F8, 4, true }, { 0x0004FA05, 4, true }, { 0xF7, 1, false } } },
        { "an F0 and a status byte packed in", { { 0x030201F0, 4, true }, { 0x0390F001, 4, true }, { 0x00F70000, 3, false } } },
        { "a status byte in the low byte leaves the SysEx", { { 0x030201F0, 4, true }, { 0x643C90, 3, false }, { 0xF8, 1, false } } },
        { "the rest of a SysEx whose start was missed", { { 0x07060504, 4, true }, { 0x0000F708, 2, false } } },
    };
    for (const auto& [what, steps] : streams) {
        PortMidiWords words;
        for (const Step& step : steps) {
            const InputEntry entry = words.Entry(step.word, 12);
            EXPECT_EQ(entry.size, step.size) << what << " " << std::hex << step.word;
            EXPECT_EQ(entry.timestamp, 12);
            for (int position = 0; position < 4; ++position)
                EXPECT_EQ(entry.Byte(position), static_cast<uint8_t>(step.word >> (8 * position))) << what << ": the word's bytes are kept";
            EXPECT_EQ(words.InSysEx(), step.inSysExAfter) << what << " " << std::hex << step.word;
        }
    }
    PortMidiWords overflowed;
    overflowed.Entry(0x030201F0, 0);
    overflowed.Overflowed();
    EXPECT_EQ(overflowed.Entry(0xF8, 0).size, 1) << "PortMidi left the SysEx when its queue overflowed";
}

} // namespace
