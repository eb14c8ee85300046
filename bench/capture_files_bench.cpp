// Capture files' figures:
//  - the writer at 100,000 messages a second, paced as the display tick
//    hands them over (1,000 every 10 ms) for three seconds: the share of a
//    core its thread takes;
//  - a capture file of 100,000,000 messages (two devices: notes,
//    controllers, the clock, a 32-byte SysEx now and then) written as fast
//    as the writer goes, then opened as a window opens it: the time until
//    its first and last rows are there to be shown, a filter change and a
//    find over all of it, and the program's own memory (RssAnon) holding it;
//    then its timeline: the summary worked out on its own thread (with the
//    live state), what it costs a message, and a frame of the timeline drawn
//    as its window draws it (a device opened into its channels) at every
//    zoom from the whole capture down to a millisecond a hundred pixels wide,
//    at its start, middle and end: the slowest frame.
// KESTRAPOD_BENCH_MESSAGES sets another count. Printed at the end with their budgets.

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <string>
#include <thread>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "BenchSupport.h"
#include "capture/TimelineSummary.h"
#include "display/TimelineView.h"
#include "capture/RowFinder.h"
#include "capture/RowView.h"
#include "capture/StoredCapture.h"
#include "files/CaptureFileWriter.h"
#include "files/OpenedFile.h"

namespace {

Figures g_figures;

double Seconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

CaptureFileWriter::DeviceName BenchDevices()
{
    return [](uint32_t device) { return DeviceIdentity { QStringLiteral("Bench device %1").arg(device) }; };
}

void BM_Writer_HundredThousandMessagesPerSecond(benchmark::State& state)
{
    QTemporaryDir folder;
    std::array<uint8_t, 32> bytes {};
    double writerShare = 0;
    for (auto _ : state) {
        CaptureFileWriter writer(BenchDevices(), {});
        writer.Start({ QDir(folder.path()).filePath(QStringLiteral("paced.kcap")), CaptureClock::Now(1000) });
        const double process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        // This clock counts the calling thread alone, so it has to be read on the thread that
        // hands the messages over.
        const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double wall = Seconds(CLOCK_MONOTONIC);
        auto next = std::chrono::steady_clock::now();
        int id = 0;
        for (int tick = 0; tick < 300; ++tick) {
            for (int k = 0; k < 1000; ++k, ++id)
                writer.Take(id, LongCaptureMessage(id, bytes));
            writer.Flush();
            // The deadline advances from the previous deadline, not from the present time, so a
            // slow tick is caught up and the rate holds over the 300 ticks.
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        // Read before the wait below, to leave that out. It covers building the messages and
        // flushing as well as Take: 0.03 s over 300,000 messages would give 100 ns.
        const double handing = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        writer.WaitUntilWritten();
        // The process's CPU time less this thread's is what all other threads used, put down to
        // the writer. Waiting first brings the queued messages' cost in. With 0.15 s used over 3 s
        // of wall time, the share is 5%.
        const double others = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process) - (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread);
        writerShare = 100.0 * others / (Seconds(CLOCK_MONOTONIC) - wall);
        g_figures["handing a message to the writer, on the tick's thread"] = { handing * 1e9 / id, "ns", "" };
        writer.Stop();
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("paced.kcap")));
    }
    state.counters["writer_core_percent"] = writerShare;
    g_figures["the writer's thread at 100,000 messages a second"] = { writerShare, "% of a core", "under 10%" };
}
BENCHMARK(BM_Writer_HundredThousandMessagesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// An unset or empty variable gives the default. A set value has to fit an int and be at least 1,
// since the long benchmark reads a first and a last row.
int LongCaptureCount()
{
    const QByteArray set = qgetenv("KESTRAPOD_BENCH_MESSAGES");
    return set.isEmpty() ? 100'000'000 : set.toInt();
}

// The timeline of the long capture: its summary, and its frames at every zoom.
void TimelineFigures(StoredCapture& capture, int count)
{
    capture.ApplyFilter(ViewFilter {}, false);
    capture.WaitForLiveState();
    double started = Seconds(CLOCK_MONOTONIC);
    capture.PrepareSummary();
    capture.WaitForLiveState();
    g_figures["the timeline's summary, worked out on its own thread when a timeline asks"] = { Seconds(CLOCK_MONOTONIC) - started, "s", "" };
    const TimelineSummary& summary = capture.Summary();
    g_figures["the timeline's summary, a message"] = { static_cast<double>(summary.MemoryBytes()) / count, "bytes", "at most 2" };
    g_figures["memory holding it with its timeline's summary"] = { RssAnonMegabytes(), "MB RssAnon", "under 500 MB" };
    TimelineView timeline;
    timeline.resize(1350, 900);
    timeline.Show(capture);
    timeline.Lanes().SetOpened(0, true);
    timeline.Refresh();
    const double first = summary.FirstTime();
    const double last = summary.LastTime();
    QImage image(timeline.viewport()->size(), QImage::Format_RGB32);
    timeline.viewport()->render(&image); // the first draws its fonts' glyphs, once for the program
    double slowest = 0;
    int frames = 0;
    std::string slowestAt;
    for (double perPixel = (last - first) / 1200;; perPixel = std::max(TimelineView::kFinestMsPerPixel, perPixel / 8)) {
        const double shown = perPixel * 1200;
        for (const double from : { first, (first + last - shown) / 2, last - shown }) {
            timeline.SetView(from, perPixel);
            started = Seconds(CLOCK_MONOTONIC);
            timeline.viewport()->render(&image);
            const double took = (Seconds(CLOCK_MONOTONIC) - started) * 1000;
            ++frames;
            if (took > slowest) {
                slowest = took;
                slowestAt = QString::number(perPixel, 'g', 3).toStdString() + " ms a pixel";
            }
        }
        if (perPixel <= TimelineView::kFinestMsPerPixel)
            break;
    }
    g_figures["drawing a timeline frame, the slowest of " + std::to_string(frames) + " (at " + slowestAt + ")"] = { slowest, "ms", "under 16 ms" };
}

void BM_LongCapture(benchmark::State& state)
{
    const int count = LongCaptureCount();
    const std::string many = QLocale(QLocale::English).toString(count).toStdString();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("long.kcap"));
    std::array<uint8_t, 32> bytes {};
    for (auto _ : state) {
        double started = Seconds(CLOCK_MONOTONIC);
        {
            CaptureFileWriter writer(BenchDevices(), {});
            writer.Start({ path, CaptureClock::Now(1000) });
            for (int id = 0; id < count; ++id) {
                writer.Take(id, LongCaptureMessage(id, bytes));
                if (id % 4096 == 4095)
                    writer.Flush();
            }
            writer.Stop();
        }
        const double writing = Seconds(CLOCK_MONOTONIC) - started;
        g_figures["writing " + many + " messages"] = { writing, "s (" + std::to_string(QFileInfo(path).size() / 1'000'000) + " MB)", "" };
        malloc_trim(0); // what the writer's queue held goes back before the figure
        g_figures["memory before opening"] = { RssAnonMegabytes(), "MB RssAnon", "" };

        started = Seconds(CLOCK_MONOTONIC);
        OpenedCapture opened = OpenFileAsCapture(path);
        if (!opened.capture) {
            state.SkipWithError(qPrintable(opened.error));
            return;
        }
        const RowView& view = opened.capture->View();
        const QString first = view.Text(0, 2);
        const QString last = view.Text(view.Count() - 1, 2);
        g_figures["opening it, first and last rows shown"] = { Seconds(CLOCK_MONOTONIC) - started, "s", "under 1 s" };
        state.counters["rows"] = view.Count();
        if (first.isEmpty() || last.isEmpty())
            state.SkipWithError("a row came out empty");
        g_figures["memory holding it"] = { RssAnonMegabytes(), "MB RssAnon", "under 500 MB" };

        ViewFilter filter;
        filter.SetChannelHidden(1, true);
        filter.SetKindHidden(ViewFilter::Kind::TimingClock, true);
        started = Seconds(CLOCK_MONOTONIC);
        opened.capture->ApplyFilter(filter, false);
        const int shown = opened.capture->View().Count();
        g_figures["a filter change over it"] = { Seconds(CLOCK_MONOTONIC) - started, "s", "under 2 s" };
        state.counters["shown"] = shown;

        RowFinder finder;
        started = Seconds(CLOCK_MONOTONIC);
        finder.Find(QStringLiteral("SysEx end"), opened.capture->View());
        g_figures["a find over it"] = { Seconds(CLOCK_MONOTONIC) - started, "s", "under 2 s" };
        state.counters["found"] = finder.Count();
        g_figures["memory holding it, filtered and searched"] = { RssAnonMegabytes(), "MB RssAnon", "under 500 MB" };
        TimelineFigures(*opened.capture, count);
        QFile::remove(path);
    }
}
BENCHMARK(BM_LongCapture)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    PrintFigures(g_figures);
    return 0;
}
