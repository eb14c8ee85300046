// The timeline's summary as the loads a person meets feed it (silence, a
// steady 120 BPM clock for an hour, a flood of notes and controllers on 16
// channels of two devices, an hour of a keyboard played, the long capture's
// mix): what it costs a message in memory (its own count of what its
// vectors hold, and the heap it took) and in time (taking the messages and
// the ticks' ends; bench_display measures the tick it is part of). Printed
// at the end with their budgets.

#include <array>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "TestMessages.h"
#include "capture/TimelineSummary.h"

namespace {

Figures g_figures;

size_t HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A load: `send(message)` for each message in time order, `tick()` at each tick's end.
using Load = std::function<void(const std::function<void(const Message&)>& send, const std::function<void()>& tick)>;

void Silence(const std::function<void(const Message&)>&, const std::function<void()>& tick)
{
    for (int ticks = 0; ticks < 1000; ++ticks)
        tick();
}

void SteadyClock(const std::function<void(const Message&)>& send, const std::function<void()>& tick)
{
    static const std::array<uint8_t, 1> clock { 0xF8 };
    for (int k = 0; k < 60 * 60 * 48; ++k) {
        send(MessageOf(1000 + k * 125 / 6, 0, clock));
        tick();
    }
}

void Flood(const std::function<void(const Message&)>& send, const std::function<void()>& tick)
{
    std::array<uint8_t, 3> bytes {};
    for (int i = 0; i < 10'000'000; ++i) {
        const auto low = static_cast<uint8_t>(i & 127);
        bytes = { static_cast<uint8_t>((i % 3 == 0 ? 0xB0 : 0x90) | (i >> 1 & 15)), low, static_cast<uint8_t>(127 - low) };
        send(MessageOf(1000 + i / 100, static_cast<uint32_t>(i & 1), bytes));
        if (i % 2000 == 1999)
            tick();
    }
}

void KeyboardPlayed(const std::function<void(const Message&)>& send, const std::function<void()>& tick)
{
    // Ten notes a second for an hour, one in five held a second or more; the
    // modulation wheel now and then.
    std::array<uint8_t, 3> bytes {};
    for (int k = 0; k < 36'000; ++k) {
        const int32_t when = 1000 + k * 100;
        const auto note = static_cast<uint8_t>(48 + k * 7 % 36);
        bytes = { 0x90, note, 96 };
        send(MessageOf(when, 0, bytes));
        bytes = { 0x80, static_cast<uint8_t>(48 + (k + 36 - 3) * 7 % 36), 0 }; // the one struck three before
        send(MessageOf(when + 1, 0, bytes));
        if (k % 4 == 0) {
            bytes = { 0xB0, 1, static_cast<uint8_t>(k & 127) };
            send(MessageOf(when + 2, 0, bytes));
        }
        tick();
    }
}

void LongCaptureMix(const std::function<void(const Message&)>& send, const std::function<void()>& tick)
{
    std::array<uint8_t, 32> bytes {};
    for (int i = 0; i < 10'000'000; ++i) {
        send(LongCaptureMessage(i, bytes));
        if (i % 2000 == 1999)
            tick();
    }
}

void SummaryOfLoad(benchmark::State& state, const char* name, Load load)
{
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto summary = std::make_unique<TimelineSummary>();
        int id = 0;
        const auto started = std::chrono::steady_clock::now();
        load([&](const Message& message) { summary->Take(id++, message); }, [&] { summary->Flush(); });
        summary->Flush();
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - started;
        const double messages = std::max(id, 1);
        const double heap = static_cast<double>(HeapInUse() - before);
        const std::string what = std::string(name) + ", " + QLocale(QLocale::English).toString(id).toStdString() + " messages";
        if (id == 0) {
            g_figures[what + ": the summary"] = { static_cast<double>(summary->MemoryBytes()), "bytes in all", "" };
            continue;
        }
        g_figures[what + ": the summary a message"] = { static_cast<double>(summary->MemoryBytes()) / messages, "bytes", "at most 2" };
        g_figures[what + ": the heap it took a message"] = { heap / messages, "bytes", "" };
        g_figures[what + ": taking a message"] = { spent.count() / messages, "ns", "" };
        state.counters["bytes_per_message"] = static_cast<double>(summary->MemoryBytes()) / messages;
    }
}
BENCHMARK_CAPTURE(SummaryOfLoad, Silence, "silence", Silence)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SummaryOfLoad, SteadyClock, "a 120 BPM clock for an hour", SteadyClock)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SummaryOfLoad, Flood, "a flood, two devices, 16 channels, 100 a millisecond", Flood)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SummaryOfLoad, Keyboard, "a keyboard played for an hour", KeyboardPlayed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SummaryOfLoad, LongCaptureMix, "the long capture's mix", LongCaptureMix)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    PrintFigures(g_figures);
    return 0;
}
