// Sending's figures, with the stand-in's outputs:
//  - how long a message takes from Send to the device (the stand-in takes it
//    in PortMidi's write), the median of many;
//  - a 1 MB .syx (4,096 messages of 256 bytes) at a cable's 3,125 bytes a
//    second: the pace it keeps over its first 20 s, against the 3,125 asked;
//  - the display tick's events a second through the MIDI thread while that
//    dump plays, against none playing, in the same run.

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "app/Menus.h"
#include "core/DebugLog.h"
#include "midi/PortMidiThread.h"
#include "standin.h"

namespace {

constexpr int kPacedSeconds = 20;
constexpr int kCableRate = 3125;

std::vector<TimedMessage> Dump()
{
    std::vector<TimedMessage> messages;
    for (int m = 0; m < 4096; ++m) {
        std::vector<uint8_t> bytes(256, static_cast<uint8_t>(m & 0x7F));
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        messages.push_back({ std::move(bytes), 0 });
    }
    return messages;
}

void BM_Send_MessageReachesTheDevice(benchmark::State& state)
{
    standin::Reset();
    standin::AddOutput("Bench Synth");
    PortMidiThread midi;
    midi.Rebuild(256);
    std::vector<double> microseconds;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        const auto send = midi.Send(QStringLiteral("Bench Synth"), 1, { { { 0x90, 0x3C, 0x64 }, 0 } }, {});
        // The stand-in has it once PortMidi's write returned, before Send does.
        microseconds.push_back(static_cast<double>(took.nsecsElapsed()) / 1000.0);
        if (send->Now() != OutputSend::State::Done)
            state.SkipWithError("the message was not sent at once");
    }
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["budget_us"] = 1000;
    state.counters["written"] = static_cast<double>(standin::WrittenTo("Bench Synth").size());
    standin::Reset();
}
BENCHMARK(BM_Send_MessageReachesTheDevice)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_Send_PacedDumpKeepsItsPace(benchmark::State& state)
{
    standin::Reset();
    standin::UseRealClock();
    standin::AddOutput("Bench Synth");
    PortMidiThread midi;
    midi.Rebuild(256);
    double rate = 0;
    for (auto _ : state) {
        const auto send = midi.Send(QStringLiteral("Bench Synth"), 1, Dump(), { 0, kCableRate });
        std::this_thread::sleep_for(std::chrono::seconds(kPacedSeconds));
        midi.Cancel(send);
        // Whole messages, each written at its first byte: their bytes over the time from the first to the last begun.
        const std::vector<standin::WrittenMessage> written = standin::WrittenTo("Bench Synth");
        if (written.size() < 3) {
            state.SkipWithError("nearly nothing was written");
            return;
        }
        const double seconds = (written[written.size() - 1].ms - written.front().ms) / 1000.0;
        double bytes = 0;
        for (size_t k = 0; k + 1 < written.size(); ++k)
            bytes += static_cast<double>(written[k].bytes.size());
        rate = bytes / seconds;
    }
    state.counters["bytes_per_s"] = rate;
    state.counters["asked"] = kCableRate;
    state.counters["off_by_pct"] = 100.0 * (rate - kCableRate) / kCableRate;
    standin::Reset();
}
BENCHMARK(BM_Send_PacedDumpKeepsItsPace)->Iterations(1)->Unit(benchmark::kSecond);

// The tick's events a second through the MIDI thread, with the dump playing to another device or not.
void TickWhileSending(benchmark::State& state, bool sending)
{
    standin::Reset();
    standin::AddInput("Bench Keyboard");
    standin::AddOutput("Bench Synth");
    Menus menus;
    auto window = std::make_unique<MainWindow>(PlatformFlavour::Mac, menus, PortMidiThread::Polling::OwnThread);
    MidiMonitor& monitor = window->Monitor();
    monitor.ScanTimer().Fire();
    const auto previous = SetDebugLogSink([](const QString&) {});
    std::shared_ptr<const OutputSend> dump;
    if (sending)
        dump = monitor.Send({ QStringLiteral("Bench Synth") }, Dump(), { 0, kCableRate });
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->ClearData();
        for (int i = 0; i < 4000; ++i)
            standin::Send("Bench Keyboard", { static_cast<uint8_t>(0x90 | (i & 1)), static_cast<uint8_t>(i & 127), 0x40 });
        state.ResumeTiming();
        monitor.Midi().PollOnce();
        monitor.DisplayTick();
        events += monitor.Rows().Count();
    }
    state.SetItemsProcessed(events);
    if (dump) {
        state.counters["dump_sending"] = dump->Now() == OutputSend::State::Sending ? 1 : 0;
        monitor.CancelSend(dump);
    }
    SetDebugLogSink(previous);
    window.reset();
    standin::Reset();
}
BENCHMARK_CAPTURE(TickWhileSending, Quiet, false)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickWhileSending, DumpPlaying, true)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    return 0;
}
