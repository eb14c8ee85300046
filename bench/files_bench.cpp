// MIDI files' figures:
//  - opening a 10 MB MIDI file (format 1, eight tracks of notes and
//    controllers in running status, a SysEx now and then) until its rows
//    are there to be shown;
//  - saving 1,000,000 captured rows (two devices, notes and controllers)
//    as a MIDI file, in memory.
// Printed at the end with their budget (under 1 s each).

#include <QBuffer>
#include <cstdio>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "TestMessages.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "capture/StoredCapture.h"
#include "files/OpenedFile.h"
#include "files/MidiFileWriter.h"

namespace {

std::map<std::string, double> g_millis;

void PutBigEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// About 10 MB: eight tracks, each 1.25 MB of events.
QByteArray TenMegabyteFile()
{
    constexpr int kTracks = 8;
    constexpr int kTrackBytes = 1'250'000;
    QByteArray file("MThd");
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, kTracks, 2);
    PutBigEndian(file, 480, 2);
    for (int track = 0; track < kTracks; ++track) {
        QByteArray events;
        events.reserve(kTrackBytes + 64);
        events += QByteArray("\x00\x90\x3C\x40", 4);
        for (int i = 0; events.size() < kTrackBytes; ++i) {
            if (i % 1000 == 999) {
                // A SysEx and a controller, then notes again.
                events += QByteArray("\x00\xF0\x05\x7E\x7F\x06\x01\xF7\x00\xB0\x07\x64\x00\x90\x3C\x40", 16);
                continue;
            }
            events += static_cast<char>(i % 7 == 0 ? 0x0A : 0x00); // delta
            events += static_cast<char>(36 + i % 48);            // note, in running status
            events += static_cast<char>(i % 2 == 0 ? 100 : 0);
        }
        events += QByteArray("\x00\xFF\x2F\x00", 4);
        file += "MTrk";
        PutBigEndian(file, static_cast<uint32_t>(events.size()), 4);
        file += events;
    }
    return file;
}

void BM_Open_TenMegabyteMidiFile(benchmark::State& state)
{
    const QByteArray file = TenMegabyteFile();
    int64_t rows = 0;
    g_millis["opening a " + std::to_string(file.size() / 1'000'000) + " MB MIDI file"] = MillisPerIteration(state, [&] {
        const OpenedCapture opened = CaptureFromFileBytes(file, QStringLiteral("big.mid"));
        if (!opened.capture)
            state.SkipWithError(qPrintable(opened.error));
        else
            rows = opened.capture->View().Count();
    });
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Open_TenMegabyteMidiFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save_MillionRowsAsMidiFile(benchmark::State& state)
{
    constexpr int kRows = 1'000'000;
    CapturedRows rows;
    RowView view(rows);
    const uint32_t keys = rows.InternDevice(QStringLiteral("Keys"));
    const uint32_t pads = rows.InternDevice(QStringLiteral("Pads"));
    for (int i = 0; i < kRows; ++i) {
        const uint32_t device = (i & 8) != 0 ? pads : keys;
        const auto status = static_cast<uint8_t>(i % 3 == 2 ? 0xB0 : 0x90);
        rows.Append(MessageOf(i / 3, device, { status, static_cast<uint8_t>(i % 88 + 21), static_cast<uint8_t>(i & 127) }));
    }
    rows.Publish();
    qint64 bytes = 0;
    g_millis["saving 1,000,000 rows as a MIDI file"] = MillisPerIteration(state, [&] {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (!WriteMidiFile(view, view.Count(), out))
            state.SkipWithError("the file was not written");
        bytes = out.size();
    });
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Save_MillionRowsAsMidiFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    for (const auto& [name, millis] : g_millis)
        std::printf("%s: %.0f ms (budget: under 1000 ms)\n", name.c_str(), millis);
    return 0;
}
