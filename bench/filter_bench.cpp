// The filter's and find's figures over a capture of 5,000,000 rows from two
// devices (notes on four channels, controllers, a clock):
//  - changing the filter (one channel hidden, then another) until the view
//    shows the result;
//  - a find that reaches a match anywhere: the text matches only the last
//    row, so the whole capture is searched before the first step.
// Printed at the end with their budget (under 200 ms each).

#include <cstdio>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "TestMessages.h"
#include "capture/CapturedRows.h"
#include "capture/RowFinder.h"
#include "capture/RowView.h"

namespace {

constexpr int kRows = 5'000'000;
std::map<std::string, double> g_millis;

struct BigCapture {
    CapturedRows rows;
    RowView view { rows };
    BigCapture()
    {
        const uint32_t keys = rows.InternDevice(QStringLiteral("Keys"));
        const uint32_t pads = rows.InternDevice(QStringLiteral("Pads"));
        for (int i = 0; i < kRows - 1; ++i) {
            const auto channel = static_cast<uint8_t>(i & 3);
            const uint32_t device = (i & 4) != 0 ? pads : keys;
            switch (i % 5) {
            case 0: rows.Append(MessageOf(i, device, { static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(i % 88 + 21), 100 })); break;
            case 1: rows.Append(MessageOf(i, device, { static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(i % 88 + 21), 0 })); break;
            case 2: rows.Append(MessageOf(i, device, { static_cast<uint8_t>(0xB0 | channel), 1, static_cast<uint8_t>(i & 127) })); break;
            default: rows.Append(MessageOf(i, device, { 0xF8 })); break;
            }
        }
        rows.Append(MessageOf(kRows, keys, { 0xC7, 42 })); // the only program change, on channel 8
        rows.Publish();
    }
};

BigCapture& Big()
{
    static BigCapture capture;
    return capture;
}

void BM_Filter_ChangeOver5MRows(benchmark::State& state)
{
    BigCapture& big = Big();
    int hidden = 0;
    g_millis["a filter change"] = MillisPerIteration(state, [&] {
        ViewFilter filter;
        filter.SetChannelHidden(hidden, true);
        hidden = (hidden + 1) % 4;
        big.view.SetFilter(filter);
        benchmark::DoNotOptimize(big.view.Count());
    });
    big.view.SetFilter(ViewFilter {});
}
BENCHMARK(BM_Filter_ChangeOver5MRows)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_Find_MatchAtTheEndOf5MRows(benchmark::State& state)
{
    BigCapture& big = Big();
    g_millis["a find"] = MillisPerIteration(state, [&] {
        RowFinder finder;
        finder.Find(QStringLiteral("program change"), big.view);
        const auto found = finder.Next(-1);
        if (found != kRows - 1)
            state.SkipWithError("the program change was not found");
    });
}
BENCHMARK(BM_Find_MatchAtTheEndOf5MRows)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    for (const auto& [name, millis] : g_millis)
        std::printf("%s over 5,000,000 rows: %.1f ms (budget: under 200 ms)\n", name.c_str(), millis);
    return 0;
}
