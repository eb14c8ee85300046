// The data display's figures, each beside a naive baseline measured in the same
// run (a QStandardItemModel with six items and their tags per row, shown in a
// stock QTableView):
//  - events per second through the whole display tick (stand-in queue, decode,
//    rows), with the debug log discarding its lines; the streams read on the
//    benchmark's thread, and (four devices) by the MIDI thread into its queues;
//  - bytes per row resident with 1,000,000 rows held;
//  - one tick's work (append 100 rows, scroll to the last, repaint) with
//    1,000,000 rows held against 1,000 rows held;
//  - events per second through the tick as rows grow, with the capture file
//    written or not, and with the timeline open on the capture or not.
// The ratios are printed at the end.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <portmidi.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "app/MonitorApplication.h"
#include "commands/SaveCommands.h"
#include "core/DebugLog.h"
#include "app/Menus.h"
#include "app/MainWindow.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"
#include "capture/DataRow.h"
#include "capture/MidiLogLine.h"
#include "commands/TimelineCommands.h"
#include "files/CaptureFolder.h"
#include "files/LiveCaptureFile.h"
#include "midi/PortMidiThread.h"
#include "midi/PortMidiWords.h"
#include "TestMessages.h"
#include "standin.h"

namespace {

constexpr int kEventsPerTick = 4000;
const QString kDevice = QStringLiteral("Bench Keyboard");

size_t HeapInUse()
{
    malloc_trim(0);
    // What the heap holds, and what large blocks took straight from mmap.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

DataRow NoteRow(int i)
{
    return DataRow { i, 0, RowKind::Message, static_cast<uint8_t>(0x90 | (i & 15)), static_cast<uint8_t>(i & 127), 64 };
}

// The same note as a message kept by the capture; returns its row.
int AppendNote(CapturedRows& rows, int i, uint32_t device = 0)
{
    return rows.Append(MessageOf(i, device, { static_cast<uint8_t>(0x90 | (i & 15)), static_cast<uint8_t>(i & 127), 64 }));
}

// The naive way: six items per row, each with its text and its tag.
QList<QStandardItem*> NaiveItems(const DataRow& row)
{
    QList<QStandardItem*> items;
    for (int column = 0; column < kDataListColumns; ++column) {
        auto* item = new QStandardItem(CellText(row, column, kDevice));
        item->setData(static_cast<int>(ColourOf(row, column)), Qt::UserRole);
        item->setEditable(false);
        items << item;
    }
    return items;
}

// Events through the real display tick of the main window, from `devices`
// stand-in devices, their streams read either on the benchmark's thread
// (ByCaller: the tick's own work) or by the MIDI thread into its queues.
void TickEventsPerSecond(benchmark::State& state, int devices, PortMidiThread::Polling polling, bool filtered = false)
{
    standin::Reset();
    const auto deviceName = [](int device) { return kDevice.toStdString() + " " + std::to_string(device); };
    for (int device = 0; device < devices; ++device)
        standin::AddInput(deviceName(device));
    Menus menus;
    auto window = std::make_unique<MainWindow>(PlatformFlavour::Mac, menus, polling);
    window->Monitor().ScanTimer().Fire();
    if (filtered) {
        // Channel 2 and the clock hidden: every row goes through the filter, half are shown.
        ViewFilter filter;
        filter.SetChannelHidden(1, true);
        filter.SetKindHidden(ViewFilter::Kind::TimingClock, true);
        window->Monitor().View().SetFilter(filter);
    }
    const auto previous = SetDebugLogSink([](const QString&) {});
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->ClearData();
        for (int device = 0; device < devices; ++device)
            for (int i = 0; i < kEventsPerTick / devices; ++i)
                standin::Send(deviceName(device), { static_cast<uint8_t>(0x90 | (i & 1)), static_cast<uint8_t>(i & 127), 0x40 });
        state.ResumeTiming();
        window->Monitor().Midi().PollOnce();
        window->Monitor().DisplayTick();
        events += window->Monitor().Rows().Count();
    }
    state.SetItemsProcessed(events);
    SetDebugLogSink(previous);
    window.reset();
    standin::Reset();
}
BENCHMARK_CAPTURE(TickEventsPerSecond, Compact, 1, PortMidiThread::Polling::ByCaller)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickEventsPerSecond, CompactFiltered, 1, PortMidiThread::Polling::ByCaller, true)->Unit(benchmark::kMillisecond);
// From the devices' PortMidi queues through the MIDI thread, its lock-free
// queues and the tick into rows.
BENCHMARK_CAPTURE(TickEventsPerSecond, InputThreadQueuesFourDevices, 4, PortMidiThread::Polling::OwnThread)
    ->Unit(benchmark::kMillisecond);

// The tick as a long capture meets it, the rows growing (no Clear), with the
// capture written to its file as it arrives (the writer's thread, and the
// live capture letting go of what the file keeps) or not written.
// The program's window reading one stand-in input on the benchmark's thread.
std::unique_ptr<MainWindow> WindowReadingOneInput(Menus& menus)
{
    standin::Reset();
    standin::AddInput(kDevice.toStdString());
    auto window = std::make_unique<MainWindow>(PlatformFlavour::Mac, menus, PortMidiThread::Polling::ByCaller);
    window->Monitor().ScanTimer().Fire();
    return window;
}

void TickWithCaptureFile(benchmark::State& state, bool written)
{
    Menus menus;
    auto window = WindowReadingOneInput(menus);
    // As in the program, where the MIDI thread and Qt's own threads live
    // beside the tick, another thread is there for both: in a process of one
    // thread the C library takes its locks the cheap way, and the file's
    // writing thread would cost the tick that difference too.
    std::mutex idle;
    std::condition_variable wake;
    bool done = false;
    std::thread beside([&] {
        std::unique_lock lock(idle);
        wake.wait(lock, [&] { return done; });
    });
    QTemporaryDir folder;
    MidiMonitor& monitor = window->Monitor();
    std::unique_ptr<LiveCaptureFile> file;
    if (written) {
        file = std::make_unique<LiveCaptureFile>([&folder](const CaptureClock& started) { return CaptureFolder(folder.path()).NewCapture(started); },
            monitor.Rows(), [&monitor] { return *monitor.Started(); });
        monitor.Record(&file->Writer());
        file->Start();
    }
    const auto previous = SetDebugLogSink([](const QString&) {});
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kEventsPerTick; ++i)
            standin::Send(kDevice.toStdString(), { static_cast<uint8_t>(0x90 | (i & 1)), static_cast<uint8_t>(i & 127), 0x40 });
        state.ResumeTiming();
        monitor.Midi().PollOnce();
        monitor.DisplayTick();
        if (file)
            file->Published();
        events += kEventsPerTick;
    }
    state.SetItemsProcessed(events);
    state.counters["rows"] = monitor.Rows().Count();
    if (file) {
        monitor.Record(nullptr);
        file->Writer().Stop();
        if (!file->Failure().isEmpty())
            state.SkipWithError(qPrintable(file->Failure()));
    }
    SetDebugLogSink(previous);
    file.reset();
    window.reset();
    standin::Reset();
    {
        std::lock_guard lock(idle);
        done = true;
    }
    wake.notify_all();
    beside.join();
}
// The same ticks for both (4 million events each), nine times, the median compared.
constexpr int kGrowingTicks = 1000;
constexpr int kGrowingRepetitions = 9;
// The name a growing tick's median is reported under.
std::string GrowingMedian(const std::string& name)
{
    return name + "/iterations:" + std::to_string(kGrowingTicks) + "/repeats:" + std::to_string(kGrowingRepetitions) + "_median";
}
BENCHMARK_CAPTURE(TickWithCaptureFile, NotWritten, false)
    ->Iterations(kGrowingTicks)
    ->Repetitions(kGrowingRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickWithCaptureFile, Written, true)
    ->Iterations(kGrowingTicks)
    ->Repetitions(kGrowingRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The tick as a long capture meets it, with the timeline open on it (and
// following its live end, its statistics kept) or closed; the window's
// timers run between the ticks as the event loop runs them.
void TickWithTimeline(benchmark::State& state, bool open)
{
    Menus menus;
    auto window = WindowReadingOneInput(menus);
    window->show();
    if (open)
        window->DataListCommands().Timeline().Show();
    QCoreApplication::processEvents();
    MidiMonitor& monitor = window->Monitor();
    const auto previous = SetDebugLogSink([](const QString&) {});
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kEventsPerTick; ++i)
            standin::Send(kDevice.toStdString(), { static_cast<uint8_t>(0x90 | (i & 15)), static_cast<uint8_t>(i & 127), static_cast<uint8_t>(i & 1 ? 0 : 0x40) });
        state.ResumeTiming();
        monitor.Midi().PollOnce();
        monitor.DisplayTick();
        QCoreApplication::processEvents();
        events += kEventsPerTick;
    }
    state.SetItemsProcessed(events);
    SetDebugLogSink(previous);
    window.reset();
    standin::Reset();
}
BENCHMARK_CAPTURE(TickWithTimeline, Closed, false)
    ->Iterations(kGrowingTicks)
    ->Repetitions(kGrowingRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TickWithTimeline, Open, true)
    ->Iterations(kGrowingTicks)
    ->Repetitions(kGrowingRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// PortMidi read on the UI thread, the same log line, and each event decoded into six items.
void BM_Tick_EventsPerSecond_Naive(benchmark::State& state)
{
    standin::Reset();
    standin::AddInput(kDevice.toStdString());
    Pm_Initialize();
    PortMidiStream* stream = nullptr;
    Pm_OpenInput(&stream, 0, nullptr, kInputBufferSize, nullptr, nullptr);
    const auto previous = SetDebugLogSink([](const QString&) {});
    QStandardItemModel model;
    PmEvent event {};
    PortMidiWords words;
    MidiLogLine logLine;
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.clear();
        for (int i = 0; i < kEventsPerTick; ++i)
            standin::Send(kDevice.toStdString(), { 0x90, static_cast<uint8_t>(i & 127), 0x40 });
        state.ResumeTiming();
        while (Pm_Poll(stream) == pmGotData) {
            if (Pm_Read(stream, &event, 1) != 1)
                break;
            const InputEntry entry = words.Entry(static_cast<uint32_t>(event.message), event.timestamp);
            DebugLog(logLine.Of(entry));
            model.appendRow(NaiveItems(DataRow { entry.timestamp, 0, RowKind::Message, entry.Byte(0), entry.Byte(1), entry.Byte(2) }));
            ++events;
        }
    }
    state.SetItemsProcessed(events);
    SetDebugLogSink(previous);
    Pm_Close(stream);
    Pm_Terminate();
    standin::Reset();
}
BENCHMARK(BM_Tick_EventsPerSecond_Naive)->Unit(benchmark::kMillisecond);

// Arg 1: with a filter on that shows every row (the view's index at its largest).
void BM_BytesPerRow_Compact(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto captured = std::make_unique<CapturedRows>();
        auto view = std::make_unique<RowView>(*captured);
        auto model = std::make_unique<DataListModel>(*view);
        if (state.range(1) != 0) {
            ViewFilter filter;
            filter.hiddenDevices << QStringLiteral("A device that sends nothing");
            view->SetFilter(filter);
        }
        captured->InternDevice(kDevice);
        for (int i = 0; i < rows; ++i)
            AppendNote(*captured, i);
        captured->Publish();
        state.counters["bytes_per_row"] = static_cast<double>(HeapInUse() - before) / rows;
        if (state.range(1) != 0 && view->Count() != rows)
            state.SkipWithError("the filter hid rows");
    }
}
BENCHMARK(BM_BytesPerRow_Compact)->Args({ 1'000'000, 0 })->Args({ 1'000'000, 1 })->Iterations(1)->Unit(benchmark::kMillisecond);

// A 1 MB SysEx read as the live capture reads it (four bytes a word, through
// the decoder and the stage), its rows, the view and the list's model over
// them: what each of its bytes costs once it has ended.
void BM_BytesPerSysExByte_Compact(benchmark::State& state)
{
    constexpr int kBytes = 1 << 20;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto capture = std::make_unique<WordsCapture>();
        auto model = std::make_unique<DataListModel>(capture->view);
        const uint32_t device = capture->Device(kDevice);
        capture->Word(device, 1, 0x030201F0);
        for (int at = 4; at < kBytes - 4; at += 4)
            capture->Word(device, 1, 0x01020304);
        capture->Word(device, 2, 0xF7030201);
        capture->rows.Publish();
        state.counters["bytes_per_sysex_byte"] = static_cast<double>(HeapInUse() - before) / capture->rows.Count();
        if (capture->rows.Count() != kBytes || capture->view.Count() != kBytes)
            state.SkipWithError("not a row a byte");
    }
}
BENCHMARK(BM_BytesPerSysExByte_Compact)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BytesPerRow_Naive(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto model = std::make_unique<QStandardItemModel>(0, kDataListColumns);
        for (int i = 0; i < rows; ++i)
            model->appendRow(NaiveItems(NoteRow(i)));
        state.counters["bytes_per_row"] = static_cast<double>(HeapInUse() - before) / rows;
    }
}
BENCHMARK(BM_BytesPerRow_Naive)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The compact rows and the data list's model over them.
struct CompactList {
    CapturedRows rows;
    RowView view { rows };
    DataListModel model { view };
};

// A view of the data list's size, shown, over the compact rows with `held` rows in them.
template <class View>
void ShowCompactRows(CompactList& list, View& view, int held)
{
    list.rows.InternDevice(kDevice);
    view.resize(546, 310);
    view.setModel(&list.model);
    for (int i = 0; i < held; ++i)
        AppendNote(list.rows, i);
    list.rows.Publish();
    view.show();
    QCoreApplication::processEvents();
}

// One tick's worth of list work with `held` rows already in the list.
void BM_AppendAndScroll_Compact(benchmark::State& state)
{
    const int held = static_cast<int>(state.range(0));
    CompactList list;
    DataListView view;
    ShowCompactRows(list, view, held);
    int next = held;
    for (auto _ : state) {
        int last = 0;
        for (int i = 0; i < 100; ++i)
            last = AppendNote(list.rows, next++);
        list.rows.Publish();
        view.SetScrollPosition(last);
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_AppendAndScroll_Compact)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_AppendAndScroll_Naive(benchmark::State& state)
{
    const int held = static_cast<int>(state.range(0));
    QStandardItemModel model(0, kDataListColumns);
    QTableView view;
    view.resize(546, 310);
    view.verticalHeader()->hide();
    view.setModel(&model);
    for (int i = 0; i < held; ++i)
        model.appendRow(NaiveItems(NoteRow(i)));
    view.show();
    QCoreApplication::processEvents();
    int next = held;
    for (auto _ : state) {
        // Each row scrolled into view as it is added, as the program asks.
        for (int i = 0; i < 100; ++i) {
            model.appendRow(NaiveItems(NoteRow(next++)));
            view.scrollTo(model.index(model.rowCount() - 1, 0));
        }
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_AppendAndScroll_Naive)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Where the naive time goes: the compact rows in a stock QTableView. Its
// vertical QHeaderView keeps one section entry per row and recomputes every
// row's position after an insertion, before the next scroll or paint.
void BM_AppendAndScroll_StockView(benchmark::State& state)
{
    const int held = static_cast<int>(state.range(0));
    CompactList list;
    QTableView view;
    view.verticalHeader()->hide();
    ShowCompactRows(list, view, held);
    int next = held;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            AppendNote(list.rows, next++);
            list.rows.Publish();
            view.scrollTo(list.model.index(list.model.rowCount() - 1, 0));
        }
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_AppendAndScroll_StockView)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// "Save Rows As…" of a million rows to a file, as the command writes it
// (beside the name, then renamed), tab-separated or as CSV.
void SaveRowsPerSecond(benchmark::State& state, const char* fileName)
{
    CapturedRows rows;
    RowView shown(rows);
    const uint32_t device = rows.InternDevice(kDevice);
    for (int i = 0; i < 1'000'000; ++i)
        AppendNote(rows, i, device);
    rows.Publish();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QString::fromLatin1(fileName));
    SaveCommands save(shown);
    for (auto _ : state) {
        const QString failed = save.SaveRowsTo(path);
        if (!failed.isEmpty())
            state.SkipWithError(failed.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * rows.Count());
}
BENCHMARK_CAPTURE(SaveRowsPerSecond, TabSeparated, "rows.txt")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SaveRowsPerSecond, CommaSeparated, "rows.csv")->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps every run's figures so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            Figures& figures = figures_[run.benchmark_name()];
            figures.timePerIteration = run.GetAdjustedRealTime();
            if (const auto found = run.counters.find("items_per_second"); found != run.counters.end())
                figures.itemsPerSecond = found->second;
            if (const auto found = run.counters.find("bytes_per_row"); found != run.counters.end())
                figures.bytesPerRow = found->second;
            if (const auto found = run.counters.find("bytes_per_sysex_byte"); found != run.counters.end())
                figures.bytesPerRow = found->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const
    {
        std::printf("\nSummary (compact data list against the naive baseline, same run)\n");
        for (const char* kind : { "Compact", "Naive" }) {
            const std::string k = kind;
            // The compact list's tick is the program's own, reading the streams itself.
            const double rate = Get(k == "Compact" ? "TickEventsPerSecond/Compact" : "BM_Tick_EventsPerSecond_" + k).itemsPerSecond;
            const double bytes = Get("BM_BytesPerRow_" + k + (k == "Compact" ? "/1000000/0" : "/1000000") + "/iterations:1").bytesPerRow;
            const double small = Get("BM_AppendAndScroll_" + k + "/1000").timePerIteration;
            const double large = Get("BM_AppendAndScroll_" + k + "/1000000").timePerIteration;
            std::printf("  %-8s events/s through a tick: %12.0f   bytes/row at 1M rows: %8.1f   "
                        "append 100 + scroll at 1M rows / at 1K rows: %6.2fx (%.1f us / %.1f us)\n",
                kind, rate, bytes, small > 0 ? large / small : 0.0, large, small);
        }
        const double stockSmall = Get("BM_AppendAndScroll_StockView/1000").timePerIteration;
        const double stockLarge = Get("BM_AppendAndScroll_StockView/1000000").timePerIteration;
        std::printf("  compact rows in a stock QTableView: append 100 + scroll at 1M rows / at 1K rows: %6.2fx (%.1f us / %.1f us)\n",
            stockSmall > 0 ? stockLarge / stockSmall : 0.0, stockLarge, stockSmall);
        std::printf("  events/s through a tick with a filter on (half the rows shown): %.0f (budget: at least 1000000)\n",
            Get("TickEventsPerSecond/CompactFiltered").itemsPerSecond);
        std::printf("  bytes/row at 1M rows with a filter on, the view's index included: %.1f (budget: at most 16)\n",
            Get("BM_BytesPerRow_Compact/1000000/1/iterations:1").bytesPerRow);
        std::printf("  bytes a SysEx byte costs with its row, a 1 MB SysEx read as the live capture reads it: %.2f (budget: at most 2)\n",
            Get("BM_BytesPerSysExByte_Compact/iterations:1").bytesPerRow);
        std::printf("  rows saved per second (1M rows to a file): tab-separated %12.0f   CSV %12.0f\n",
            Get("SaveRowsPerSecond/TabSeparated/iterations:3").itemsPerSecond,
            Get("SaveRowsPerSecond/CommaSeparated/iterations:3").itemsPerSecond);
        const double notWritten = Get(GrowingMedian("TickWithCaptureFile/NotWritten")).itemsPerSecond;
        const double written = Get(GrowingMedian("TickWithCaptureFile/Written")).itemsPerSecond;
        std::printf("  events/s through a tick, rows growing: capture file written %.0f, not written %.0f: %.0f%% (budget: at least 80%%)\n",
            written, notWritten, notWritten > 0 ? 100.0 * written / notWritten : 0.0);
        const double closed = Get(GrowingMedian("TickWithTimeline/Closed")).itemsPerSecond;
        const double open = Get(GrowingMedian("TickWithTimeline/Open")).itemsPerSecond;
        std::printf("  events/s through a tick, rows growing: timeline open %.0f, closed %.0f: %.0f%% (budget: at least 80%%)\n", open, closed,
            closed > 0 ? 100.0 * open / closed : 0.0);
        std::printf("  budgets: >= 1000000 events/s, <= 32 bytes/row, <= 2x, >= 1000000 rows saved/s\n");
    }

private:
    struct Figures {
        double timePerIteration = 0;
        double itemsPerSecond = 0;
        double bytesPerRow = 0;
    };
    Figures Get(const std::string& name) const
    {
        const auto found = figures_.find(name);
        return found == figures_.end() ? Figures {} : found->second;
    }
    std::map<std::string, Figures> figures_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MonitorApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
