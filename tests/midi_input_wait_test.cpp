// How the MIDI thread waits: asleep on the descriptor that signals input
// (the stand-in's, as the ALSA sequencer's on Linux) or, without one, reading
// on a timer; either way every event reaches its queue, and a loss the kernel
// counts is shown.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "midi/InputEventQueue.h"
#include "midi/KernelInputQueue.h"
#include "midi/PortMidiThread.h"
#include "ThreadSleeps.h"
#include "standin.h"

namespace {

// An entry's four bytes as PortMidi's word held them, byte 0 lowest.
uint32_t WordOf(const InputEntry& entry)
{
    return uint32_t { entry.bytes[0] } | uint32_t { entry.bytes[1] } << 8 | uint32_t { entry.bytes[2] } << 16 | uint32_t { entry.bytes[3] } << 24;
}

using namespace std::chrono_literals;

// Counts what the MIDI thread says it queued, and lets a test wait for it.
struct QueuedNotices {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    std::function<void()> Callback()
    {
        return [this] {
            std::lock_guard lock(mutex);
            ++count;
            changed.notify_all();
        };
    }
};

// Waits until the queue holds an entry; nothing when none comes within two seconds.
std::optional<InputEntry> WaitForEntry(InputEventQueue& queue)
{
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<InputEntry> entry = queue.Pop())
            return entry;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

class InputThreadWaitTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::OfferDescriptor(GetParam());
    }
    void TearDown() override { standin::Reset(); }
};

INSTANTIATE_TEST_SUITE_P(DescriptorOrTimer, InputThreadWaitTest, testing::Values(true, false),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "WithDescriptor" : "OnATimer"; });

TEST_P(InputThreadWaitTest, EventsSentWhileTheThreadSleepsArriveInOrderAndAreAnnounced)
{
    standin::AddInput("Keys");
    QueuedNotices notices;
    PortMidiThread input;
    input.OnQueued(notices.Callback());
    const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(input.WaitsForInput(), GetParam());
    for (int note = 60; note < 63; ++note) {
        std::this_thread::sleep_for(20ms); // the thread is asleep again
        ASSERT_TRUE(standin::Send("Keys", { 0x90, static_cast<uint8_t>(note), 0x64 }));
        const std::optional<InputEntry> entry = WaitForEntry(*inputs.front().queue);
        ASSERT_TRUE(entry.has_value()) << "note " << note << " never arrived";
        EXPECT_EQ(WordOf(*entry), 0x640090u | static_cast<uint32_t>(note) << 8);
    }
    std::unique_lock lock(notices.mutex);
    EXPECT_TRUE(notices.changed.wait_for(lock, 2s, [&] { return notices.count >= 3; }))
        << "each event, read on its own, is announced: " << notices.count;
}

// Asleep on a descriptor, the thread does not wake while nothing arrives;
// on a timer it wakes every millisecond or two.
TEST_P(InputThreadWaitTest, WhileNothingArrivesTheThreadWakesOnlyOnATimer)
{
    for (const char* name : { "In A", "In B", "In C", "In D" })
        standin::AddInput(name);
    PortMidiThread input;
    ASSERT_EQ(input.Rebuild(256).inputs.size(), 4u);
    std::this_thread::sleep_for(50ms); // the kernel's drop count is read once after opening
    const int64_t before = ThreadSleeps(CallingThread::LeftOut);
    std::this_thread::sleep_for(500ms);
    const int64_t sleeps = ThreadSleeps(CallingThread::LeftOut) - before;
    if (GetParam())
        EXPECT_LE(sleeps, 2) << "woke while idle";
    else
        EXPECT_GE(sleeps, 50) << "read on a timer, every 2 ms (250 in 500 ms on a quiet machine)";
}

// On ALSA every read of any stream moves all the sequencer holds into the
// streams' queues and lowers the descriptor, so input for a stream already
// read in a pass lands where the descriptor no longer points at it. The
// stand-in sends to In A just as In B is read.
TEST(InputThreadWait, InputHandedToAStreamAlreadyReadIsReadWithoutAnotherWakeUp)
{
    standin::Reset();
    standin::AddInput("In A");
    standin::AddInput("In B");
    PortMidiThread input;
    const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
    ASSERT_EQ(inputs.size(), 2u);
    ASSERT_TRUE(input.WaitsForInput());
    std::this_thread::sleep_for(50ms); // asleep, with nothing left to read
    std::atomic<bool> armed { true };
    standin::OnRead([&](const std::string& device) {
        if (device == "In B" && armed.exchange(false))
            standin::Send("In A", { 0x90, 0x3C, 0x64 });
    });
    ASSERT_TRUE(standin::Send("In B", { 0x90, 0x3E, 0x64 }));
    const std::optional<InputEntry> onB = WaitForEntry(*inputs[1].queue);
    ASSERT_TRUE(onB.has_value());
    const std::optional<InputEntry> onA = WaitForEntry(*inputs[0].queue);
    ASSERT_TRUE(onA.has_value()) << "In A's note waits for the next input";
    EXPECT_EQ(WordOf(*onA), 0x643C90u);
    EXPECT_FALSE(armed.load());
    standin::Reset();
}

// Many keyboards send active sensing every 300 ms, which PortMidi reads and
// then drops (it is filtered until asked for): each wakes the thread with
// nothing to queue, and the thread goes on sleeping on the descriptor.
TEST(InputThreadWait, FilteredActiveSensingKeepsTheThreadAsleepOnTheDescriptor)
{
    standin::Reset();
    standin::AddInput("Keys");
    PortMidiThread input;
    const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
    for (int sent = 0; sent < 2 * PortMidiThread::kMostIdleWakeUps; ++sent) {
        ASSERT_TRUE(standin::Send("Keys", { 0xFE }));
        std::this_thread::sleep_for(2ms); // read, one wake-up each
    }
    EXPECT_TRUE(input.WaitsForInput());
    EXPECT_TRUE(inputs.front().queue->Empty());
    standin::Reset();
}

// One input, opened on a thread asleep on its descriptor.
class OneInputAsleep : public testing::Test {
protected:
    void Open(const char* name)
    {
        standin::Reset();
        standin::AddInput(name);
        inputs = thread.emplace().Rebuild(4096).inputs;
        ASSERT_TRUE(thread->WaitsForInput());
        std::this_thread::sleep_for(50ms);
    }
    void TearDown() override { standin::Reset(); }

    std::optional<PortMidiThread> thread; // made once the device is there
    std::vector<OpenedInput> inputs;
};

// A flood on the descriptor costs no more than reading on the timer: while
// input goes on pass after pass the thread reads what came a millisecond at
// a time rather than waking for each event; every event arrives, in order;
// once the flood ends it sleeps on the descriptor again.
TEST_F(OneInputAsleep, AFloodIsReadAMillisecondAtATimeNotAWakeUpAnEvent)
{
    Open("Keys");
    constexpr int kSends = 3000;
    const int64_t before = ThreadSleeps(CallingThread::LeftOut);
    const auto started = std::chrono::steady_clock::now();
    int taken = 0;
    bool inOrder = true;
    for (int sent = 0; sent < kSends; ++sent) {
        ASSERT_TRUE(standin::Send("Keys", { 0x90, static_cast<uint8_t>(sent % 128), static_cast<uint8_t>(sent / 128 + 1) }));
        // A few microseconds apart, as a flood of single messages comes.
        for (const auto until = std::chrono::steady_clock::now() + 40us; std::chrono::steady_clock::now() < until;) {
            while (const std::optional<InputEntry> entry = inputs.front().queue->Pop()) {
                inOrder = inOrder && WordOf(*entry) == (0x90u | uint32_t(taken % 128) << 8 | uint32_t(taken / 128 + 1) << 16);
                ++taken;
            }
        }
    }
    const double floodMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const int64_t sleeps = ThreadSleeps(CallingThread::LeftOut) - before;
    while (taken < kSends) {
        const std::optional<InputEntry> entry = WaitForEntry(*inputs.front().queue);
        ASSERT_TRUE(entry.has_value()) << taken << " of " << kSends << " arrived";
        inOrder = inOrder && WordOf(*entry) == (0x90u | uint32_t(taken % 128) << 8 | uint32_t(taken / 128 + 1) << 16);
        ++taken;
    }
    EXPECT_TRUE(inOrder);
    // On the timer: about a wake-up a millisecond (each event woke it before).
    EXPECT_LE(sleeps, static_cast<int64_t>(floodMs * 1.5) + 20) << sleeps << " wake-ups in " << floodMs << " ms for " << kSends << " events";
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(thread->WaitsForInput());
    const int64_t idleBefore = ThreadSleeps(CallingThread::LeftOut);
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(ThreadSleeps(CallingThread::LeftOut) - idleBefore, 3) << "asleep on the descriptor again";
}

// A clock's ticks (and active sensing) are queued at once but announced to
// the display a few times a second, as nothing scrolls to them; anything
// else is announced as it comes, with the ticks held before it.
TEST_P(InputThreadWaitTest, AClocksTicksAreAnnouncedAFewTimesASecondAndANoteAtOnce)
{
    standin::AddInput("Clock");
    QueuedNotices notices;
    PortMidiThread input;
    input.OnQueued(notices.Callback());
    const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
    std::this_thread::sleep_for(50ms);
    const auto started = std::chrono::steady_clock::now();
    constexpr int kTicks = 15;
    for (int tick = 0; tick < kTicks; ++tick) {
        ASSERT_TRUE(standin::Send("Clock", { 0xF8 }));
        const std::optional<InputEntry> entry = WaitForEntry(*inputs.front().queue);
        ASSERT_TRUE(entry.has_value()) << "tick " << tick;
        std::this_thread::sleep_for(20ms);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    int announced = 0;
    {
        std::unique_lock lock(notices.mutex);
        announced = notices.count;
    }
    EXPECT_GE(announced, 1) << "the ticks are announced in the end";
    EXPECT_LE(announced, static_cast<int>(ms / PortMidiThread::kPulseHoldMs) + 2) << announced << " notices in " << ms << " ms";

    std::this_thread::sleep_for(std::chrono::milliseconds(PortMidiThread::kPulseHoldMs * 2));
    {
        std::lock_guard lock(notices.mutex);
        announced = notices.count;
    }
    ASSERT_TRUE(standin::Send("Clock", { 0xF8, 0xFA })); // a tick, then Start
    const auto sent = std::chrono::steady_clock::now();
    std::unique_lock lock(notices.mutex);
    ASSERT_TRUE(notices.changed.wait_for(lock, 2s, [&] { return notices.count > announced; }));
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(PortMidiThread::kPulseHoldMs / 2))
        << "Start is announced at once";
}

// A steady clock's messages are each alone: the descriptor wakes the thread
// once for each, and it goes straight back to sleep on it (reading on the
// timer after each would wake it twice a message).
TEST_F(OneInputAsleep, ASteadyClockWakesTheThreadOnceAMessage)
{
    Open("Clock");
    constexpr int kTicks = 12;
    const int64_t before = ThreadSleeps(CallingThread::LeftOut);
    for (int tick = 0; tick < kTicks; ++tick) {
        ASSERT_TRUE(standin::Send("Clock", { 0xF8 }));
        const std::optional<InputEntry> entry = WaitForEntry(*inputs.front().queue);
        ASSERT_TRUE(entry.has_value()) << "tick " << tick;
        EXPECT_EQ(WordOf(*entry), 0xF8u);
        std::this_thread::sleep_for(20ms); // 120 BPM, 24 a quarter note
    }
    const int64_t sleeps = ThreadSleeps(CallingThread::LeftOut) - before;
    // Once a message, and now and then to announce the ticks held (below).
    EXPECT_LE(sleeps, kTicks + kTicks / 2) << sleeps << " wake-ups for " << kTicks << " clock messages";
}

// The kernel's queue as a test shapes it: waited on through the stand-in's
// descriptor, and dropping events from the moment `dropping` is set.
class KernelQueueDroppingOnCue : public KernelInputQueue {
public:
    explicit KernelQueueDroppingOnCue(const std::atomic<bool>& dropping)
        : dropping_(dropping)
    {
    }
    int64_t DroppedEvents() override { return dropping_ ? 7 : 0; }
    int InputDescriptor() override { return standin_input_descriptor(); }

private:
    const std::atomic<bool>& dropping_;
};

// A drop needs a full queue, which wakes the thread: the drop count is read
// after input, and once more after it stopped, so a loss at the end of a
// burst is shown although nothing more arrives.
TEST(InputThreadWait, AKernelDropDuringTheLastInputIsShownWithoutFurtherInput)
{
    standin::Reset();
    standin::AddInput("Keys");
    std::atomic<bool> dropping { false };
    PortMidiThread input(PortMidiThread::Polling::OwnThread, std::make_unique<KernelQueueDroppingOnCue>(dropping));
    const std::vector<OpenedInput> inputs = input.Rebuild(256).inputs;
    ASSERT_TRUE(input.WaitsForInput());
    std::this_thread::sleep_for(50ms);
    dropping = true;
    ASSERT_TRUE(standin::Send("Keys", { 0x90, 0x3C, 0x64 }));
    const std::optional<InputEntry> note = WaitForEntry(*inputs.front().queue);
    ASSERT_TRUE(note.has_value());
    EXPECT_FALSE(note->IsLoss());
    const std::optional<InputEntry> loss = WaitForEntry(*inputs.front().queue);
    ASSERT_TRUE(loss.has_value()) << "the drop was never shown";
    EXPECT_EQ(loss->loss, LossCause::KernelQueue);
    standin::Reset();
}

} // namespace
