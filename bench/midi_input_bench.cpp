// The MIDI thread's figures (bench_display has the events per second
// through it), each with the thread asleep on the stand-in's descriptor
// (argument 1, as on Linux) and reading on a timer (argument 0, as on macOS
// and Windows):
//  - the monitor while nothing arrives, four devices open and its event loop
//    running: wake-ups a second summed over its threads, and its share of a core;
//  - from a device's send to the event in the MIDI thread's queue;
//  - from a device's send to its row, the display tick starting from idle;
//  - the floor under the display tick: one entry out of a device's queue.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "ThreadSleeps.h"
#include "capture/MidiMonitor.h"
#include "standin.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDevices = 4;

void PlugFourDevices(bool descriptor)
{
    standin::Reset();
    standin::OfferDescriptor(descriptor);
    for (int device = 0; device < kDevices; ++device)
        standin::AddInput("Bench Keyboard " + std::to_string(device));
}

std::unique_ptr<MidiMonitor> MonitorWithFourDevices(bool descriptor)
{
    PlugFourDevices(descriptor);
    auto monitor = std::make_unique<MidiMonitor>(PlatformFlavour::Mac);
    monitor->ScanTimer().Fire(); // opens the four streams
    return monitor;
}

double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const char* ModeName(bool descriptor)
{
    return descriptor ? "descriptor" : "timer";
}

// Ten idle seconds of the monitor, its event loop running on this thread.
void BM_MonitorIdle_WakeUpsAndShareOfOneCore(benchmark::State& state)
{
    const bool descriptor = state.range(0) != 0;
    auto monitor = MonitorWithFourDevices(descriptor);
    RunEventLoopFor(1500); // past the first scans
    for (auto _ : state) {
        const int64_t sleepsBefore = ThreadSleeps(CallingThread::Counted);
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = Clock::now();
        RunEventLoopFor(10000);
        const double cpu = ProcessCpuSeconds() - cpuBefore; // before reading /proc, which costs time too
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["idle_wakeups_per_s"] = static_cast<double>(ThreadSleeps(CallingThread::Counted) - sleepsBefore) / wall;
        state.counters["idle_core_percent"] = 100.0 * cpu / wall;
    }
    state.SetLabel(ModeName(descriptor));
    monitor.reset();
    standin::Reset();
}
BENCHMARK(BM_MonitorIdle_WakeUpsAndShareOfOneCore)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// A note every 3 ms from one of four devices, each time with the input
// thread asleep: microseconds until the thread has queued it.
void BM_SendToQueue_Latency(benchmark::State& state)
{
    const bool descriptor = state.range(0) != 0;
    PlugFourDevices(descriptor);
    std::mutex mutex;
    std::condition_variable queued;
    Clock::time_point queuedAt;
    bool seen = false;
    PortMidiThread input;
    input.OnQueued([&] {
        std::lock_guard lock(mutex);
        queuedAt = Clock::now();
        seen = true;
        queued.notify_all();
    });
    std::vector<OpenedInput> inputs = input.Rebuild(kInputBufferSize).inputs;
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            std::unique_lock lock(mutex);
            seen = false;
            const Clock::time_point sent = Clock::now();
            standin::Send("Bench Keyboard " + std::to_string(i % kDevices), { 0x90, 0x3C, 0x64 });
            queued.wait(lock, [&] { return seen; });
            micros.push_back(std::chrono::duration<double, std::micro>(queuedAt - sent).count());
            lock.unlock();
            while (inputs[static_cast<size_t>(i % kDevices)].queue->Pop()) { }
        }
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.SetLabel(ModeName(descriptor));
    standin::Reset();
}
BENCHMARK(BM_SendToQueue_Latency)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// A note every 60 ms, so that the display tick has stopped each time:
// milliseconds from the send until its row is published (a tick is 20 ms).
void BM_SendToRow_Latency(benchmark::State& state)
{
    const bool descriptor = state.range(0) != 0;
    auto monitor = MonitorWithFourDevices(descriptor);
    RunEventLoopFor(200);
    std::vector<double> millis;
    Clock::time_point sent;
    QObject::connect(&monitor->Rows(), &CapturedRows::Published, [&](int) {
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            RunEventLoopFor(60);
            const size_t before = millis.size();
            sent = Clock::now();
            standin::Send("Bench Keyboard 0", { 0x90, 0x3C, 0x64 });
            QElapsedTimer waited;
            waited.start();
            while (millis.size() == before && waited.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["max_ms"] = Percentile(millis, 1.0);
    state.SetLabel(ModeName(descriptor));
    monitor.reset();
    standin::Reset();
}
BENCHMARK(BM_SendToRow_Latency)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InputDevice_ReadOneEntryAtATime(benchmark::State& state)
{
    auto queue = std::make_shared<InputEventQueue>();
    InputDevice device(QStringLiteral("Bench Keyboard"), 1, queue);
    InputEntry last;
    PortMidiWords words;
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i)
            queue->PushEvent(words.Entry(0x403C90, i));
        state.ResumeTiming();
        while (const std::optional<InputEntry> entry = device.NextEntry()) {
            last = *entry;
            ++events;
        }
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(events);
}
BENCHMARK(BM_InputDevice_ReadOneEntryAtATime);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    return 0;
}
