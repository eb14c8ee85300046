// The inspector's figures:
//  - inspecting a row (gathering its message, decoding it in the context of
//    the rows before it, timing it against them, and showing it twice: the
//    row, then nothing) at row 10
//    and at row 5,000,000 of a 5,000,000-row capture, where the row's device
//    last sent 5,000,000 rows earlier (the longest look back there is);
//  - inspecting a row in the middle of a 1 MB SysEx, and saving it as a .syx
//    file (both under 20 ms);
//  - the live state's cost: messages observed per second, on its own, for a
//    mix of notes, controllers, pitch bend and clock.
// The ratio of the late row to the early one is printed at the end.

#include <cstdio>
#include <map>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>

#include "BenchSupport.h"
#include "TestMessages.h"
#include "capture/CaptureStore.h"
#include "capture/CapturedRows.h"
#include "capture/LiveState.h"
#include "capture/RowDetails.h"
#include "commands/SaveCommands.h"
#include "display/DetailsWindow.h"

namespace {

constexpr int kBigCapture = 5'000'000;
constexpr int kSysExBytes = 1 << 20;

std::map<std::string, double> g_millis;

// One note of a quiet device, then 5,000,000 rows of a busy one, then the
// quiet device's next note, through the stage to the rows and the live state.
struct BigCapture {
    CaptureStore store;
    int quietRow = -1;
    BigCapture()
    {
        const uint32_t quiet = store.Rows().InternDevice(QStringLiteral("Quiet"));
        const uint32_t busy = store.Rows().InternDevice(QStringLiteral("Busy"));
        store.Stage().Take(MessageOf(0, quiet, { 0x90, 0, 64 }));
        for (int i = 1; i < kBigCapture - 1; ++i)
            store.Stage().Take(MessageOf(i, busy, { 0x90, static_cast<uint8_t>(i & 127), 64 }));
        quietRow = store.Rows().Count();
        store.Stage().Take(MessageOf(kBigCapture, quiet, { 0x90, static_cast<uint8_t>(kBigCapture & 127), 64 }));
    }
};

BigCapture& Big()
{
    static BigCapture capture;
    return capture;
}

void Inspect(benchmark::State& state, const CapturedRows& rows, const LiveState& live, int row, const char* name)
{
    DetailsWindow window;
    g_millis[name] = MillisPerIteration(state, [&] {
        const RowDetails inspection = DetailsOfRow(rows, live, row);
        window.ShowMessage(QStringLiteral("row"), inspection);
        benchmark::DoNotOptimize(inspection.meaning.size());
        // Then nothing, so that each iteration shows anew.
        window.ShowMessage(QStringLiteral("none"), RowDetails {});
    });
}

void BM_Inspect_Row10Of5M(benchmark::State& state)
{
    Inspect(state, Big().store.Rows(), Big().store.Live(), 10, "row 10");
}
BENCHMARK(BM_Inspect_Row10Of5M)->Unit(benchmark::kMillisecond);

void BM_Inspect_Row5MOf5M(benchmark::State& state)
{
    Inspect(state, Big().store.Rows(), Big().store.Live(), Big().quietRow, "row 5,000,000");
}
BENCHMARK(BM_Inspect_Row5MOf5M)->Unit(benchmark::kMillisecond);

// A 1 MB SysEx from an Akai sampler, read as the live capture reads it: four bytes a word.
struct MegabyteSysEx {
    WordsCapture capture;
    MegabyteSysEx()
    {
        const uint32_t device = capture.Device(QStringLiteral("Sampler"));
        std::vector<uint8_t> bytes { 0xF0, 0x47 };
        for (int i = 2; i < kSysExBytes - 1; ++i)
            bytes.push_back(static_cast<uint8_t>(i & 0x7F));
        bytes.push_back(0xF7);
        for (size_t at = 0; at < bytes.size(); at += 4) {
            uint32_t word = 0;
            for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                word |= uint32_t { bytes[at + k] } << (8 * k);
            capture.Word(device, 1, word);
        }
        capture.rows.Publish();
    }
};

MegabyteSysEx& Megabyte()
{
    static MegabyteSysEx sysEx;
    return sysEx;
}

void BM_Inspect_OneMegabyteSysEx(benchmark::State& state)
{
    LiveState live;
    Inspect(state, Megabyte().capture.rows, live, kSysExBytes / 2, "1 MB SysEx");
}
BENCHMARK(BM_Inspect_OneMegabyteSysEx)->Unit(benchmark::kMillisecond);

// "Save SysEx As…" on a row in its middle: the message gathered and written whole.
void BM_SaveOneMegabyteSysEx(benchmark::State& state)
{
    QTemporaryDir folder;
    SaveCommands save(Megabyte().capture.view);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("dump.syx"));
    g_millis["1 MB SysEx saved"] = MillisPerIteration(state, [&] {
        const QString failed = save.SaveSysExTo(path, kSysExBytes / 2);
        if (!failed.isEmpty())
            state.SkipWithError(failed.toStdString().c_str());
    });
    if (QFileInfo(path).size() != kSysExBytes)
        state.SkipWithError("the saved file is not the whole SysEx");
}
BENCHMARK(BM_SaveOneMegabyteSysEx)->Unit(benchmark::kMillisecond);

// Notes on and off, a controller, pitch bend and clock, on all 16 channels.
void BM_LiveState_MessagesObservedPerSecond(benchmark::State& state)
{
    std::vector<std::array<uint8_t, 3>> mix;
    for (int i = 0; i < 4096; ++i) {
        const auto channel = static_cast<uint8_t>(i & 15);
        const auto note = static_cast<uint8_t>(i % 88 + 21);
        switch (i % 6) {
        case 0: mix.push_back({ static_cast<uint8_t>(0x90 | channel), note, 100 }); break;
        case 1: mix.push_back({ static_cast<uint8_t>(0x80 | channel), note, 0 }); break;
        case 2: mix.push_back({ static_cast<uint8_t>(0xB0 | channel), 1, static_cast<uint8_t>(i & 127) }); break;
        case 3: mix.push_back({ static_cast<uint8_t>(0xE0 | channel), 0, static_cast<uint8_t>(i & 127) }); break;
        default: mix.push_back({ 0xF8, 0, 0 }); break;
        }
    }
    LiveState live;
    int64_t messages = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < mix.size(); ++k) {
            const std::span<const uint8_t> bytes(mix[k].data(), mix[k][0] == 0xF8 ? 1 : 3);
            live.Take(static_cast<int>(messages + static_cast<int64_t>(k)), MessageOf(static_cast<int32_t>(k), 0, bytes));
        }
        messages += static_cast<int64_t>(mix.size());
    }
    state.SetItemsProcessed(messages);
}
BENCHMARK(BM_LiveState_MessagesObservedPerSecond);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    if (g_millis.count("row 10") && g_millis.count("row 5,000,000"))
        std::printf("inspecting row 5,000,000 against row 10 of 5,000,000 rows: %.3f ms against %.3f ms (%.2fx)\n",
            g_millis["row 5,000,000"], g_millis["row 10"], g_millis["row 5,000,000"] / g_millis["row 10"]);
    if (g_millis.count("1 MB SysEx"))
        std::printf("inspecting a row of a 1 MB SysEx: %.2f ms (budget: under 20 ms)\n", g_millis["1 MB SysEx"]);
    if (g_millis.count("1 MB SysEx saved"))
        std::printf("saving a 1 MB SysEx as a .syx file: %.2f ms (budget: under 20 ms)\n", g_millis["1 MB SysEx saved"]);
    return 0;
}
