// How fast events come out of an input stream through the program's stream
// wrapper: the floor under everything the display tick does per event.

#include <benchmark/benchmark.h>

#include "midi/PortMidiMBS.h"
#include "standin.h"

namespace {

void BM_PollAndReadOneEventAtATime(benchmark::State& state)
{
    standin::Reset();
    standin::AddInput("Bench In");
    PortMidiMBS::ReInitialize();
    PortMidiStreamMBS stream;
    stream.OpenInput(0, kInputBufferSize);
    const std::vector<uint8_t> noteOn { 0x90, 0x3C, 0x64 };
    PortMidiEventMBS event;
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i)
            standin::Send("Bench In", noteOn);
        state.ResumeTiming();
        while (stream.Poll() == 1) {
            if (stream.Read(event) == 1)
                ++events;
        }
        benchmark::DoNotOptimize(event);
    }
    state.SetItemsProcessed(events);
    standin::Reset();
}
BENCHMARK(BM_PollAndReadOneEventAtATime);

} // namespace

BENCHMARK_MAIN();
