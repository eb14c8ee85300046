// Fuzz target: arbitrary byte streams from two MIDI devices, through the
// stand-in PortMidi's byte parser, into the main window's display tick (event
// decoding, per-stream SysEx state, the row model and every cell's text).
//
// The input is a series of chunks. Each starts with a header byte:
//   bit 0      the device (two of them)
//   bit 1      run a display tick after the chunk
//   bits 2..7  the number of bytes that follow (63: flood the device's queue
//              with the chunk until it overflows)
// The first byte also picks the OS flag the window paces SysEx for.
//
// Every chunk's bytes also go through the decoder alone (as they are, and as
// the body of a SysEx), and rows of every input through the inspector. (The
// file readers have targets of their own, each calling its reader alone, at
// thousands of inputs a second: midi_file, sysex_file, capture_file.)
//
// Beyond "no crash, no sanitizer report", every input is checked for what a
// user relies on:
//   - each device's channel messages appear as rows exactly as the device
//     sent them, none lost, changed or reordered (after an overflow, the rows
//     are an in-order subsequence and an overflow row says so);
//   - message rows of a device never go back in time;
//   - whatever came before, a note on sent afterwards shows as a note on.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "MidiByteParser.h"
#include "TestWindow.h"
#include "core/AlsaErrors.h"
#include "app/MonitorApplication.h"
#include "core/DebugLog.h"
#include "capture/CapturedRows.h"
#include "capture/DataRow.h"
#include "capture/LiveState.h"
#include "capture/MidiMonitor.h"
#include "capture/RowDetails.h"
#include "decode/MessageMeaning.h"
#include "standin.h"

namespace {

constexpr int kDevices = 2;
const char* const kDeviceNames[kDevices] = { "Fuzz Keys", "Fuzz Pads" };
constexpr int kFlood = 63;
const std::vector<uint8_t> kNoteOn = { 0x90, 0x3C, 0x40 };

struct Harness {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<MonitorApplication> app;
    std::unique_ptr<MainWindow> window;
    uint32_t deviceIndex[kDevices] = {};
    // What each device's bytes become, parsed as the stand-in parses them.
    MidiByteParser parser[kDevices];
};

Harness* g_harness = nullptr;

[[noreturn]] void Fail(const char* what, int device)
{
    std::fprintf(stderr, "display_fuzz: %s (device %d)\n", what, device);
    std::abort();
}

bool IsChannelMessage(uint8_t status) { return status >= 0x80 && status < 0xF0; }

struct Channel {
    uint8_t status, data1, data2;
    bool operator==(const Channel&) const = default;
};

// What one device has sent during an input.
struct Sent {
    std::vector<Channel> channel; // its channel messages, in order
    bool overflowed = false;      // its queue overflowed at least once
};

// Sends bytes on the cable, records the channel messages they make, and notes
// an overflow: the queue then holds fewer events than it had plus those made.
void Deliver(Harness& h, int device, const std::vector<uint8_t>& bytes, Sent& sent)
{
    const int before = standin::QueuedEvents(kDeviceNames[device]);
    int made = 0;
    for (const uint8_t byte : bytes)
        h.parser[device].Feed(byte, [&](PmMessage message) {
            ++made;
            const auto status = static_cast<uint8_t>(Pm_MessageStatus(message));
            if (IsChannelMessage(status))
                sent.channel.push_back({ status, static_cast<uint8_t>(Pm_MessageData1(message)),
                    static_cast<uint8_t>(Pm_MessageData2(message)) });
        });
    if (!standin::Send(kDeviceNames[device], bytes))
        Fail("the stand-in has no open stream for the device", device);
    if (standin::QueuedEvents(kDeviceNames[device]) != before + made)
        sent.overflowed = true;
}

// Fills the device's queue with the bytes, then sends them until it overflows.
void Flood(Harness& h, int device, const std::vector<uint8_t>& bytes, Sent& sent)
{
    for (int i = 0; i < 8192 && standin::QueuedEvents(kDeviceNames[device]) < 4000; ++i)
        Deliver(h, device, bytes, sent);
    for (int i = 0; i < 1000 && !sent.overflowed; ++i)
        Deliver(h, device, bytes, sent);
}

// A display tick after reading the streams (on this thread: the harness
// counts what PortMidi's queues hold at every step).
void Tick(Harness& h)
{
    h.window->Monitor().Midi().PollOnce();
    h.window->Monitor().DisplayTick();
}

// Ticks until every queue is empty (a SysEx end leaves the rest of its stream
// for the next tick).
void DrainAll(Harness& h)
{
    for (int tick = 0; tick < 100000; ++tick) {
        bool queued = false;
        for (const char* name : kDeviceNames)
            queued = queued || standin::QueuedEvents(name) > 0;
        if (!queued && !h.window->Monitor().Devices().AnyQueued())
            return;
        Tick(h);
    }
    Fail("the display never drained the queues", -1);
}

bool IsSubsequence(const std::vector<Channel>& shown, const std::vector<Channel>& sent)
{
    size_t next = 0;
    for (const Channel& message : shown) {
        while (next < sent.size() && !(sent[next] == message))
            ++next;
        if (next == sent.size())
            return false;
        ++next;
    }
    return true;
}

// The inspector's view of a row: a message row gives its own bytes back, a
// SysEx row a SysEx, and every row says something. At most about 300 rows
// of an input are inspected, so that a long SysEx costs no more than a short one.
void InspectSome(Harness& h, int row, int count)
{
    const int step = std::max(1, count / 300);
    if (row % step != 0 && row != count - 1)
        return;
    MidiMonitor& monitor = h.window->Monitor();
    const RowDetails inspection = DetailsOfRow(monitor.Rows(), monitor.Live(), row);
    const DataRow& r = monitor.Rows().Row(row);
    if (inspection.row != row || inspection.meaning.isEmpty())
        Fail("a row the inspector says nothing of", -1);
    if (r.kind == RowKind::Message && (inspection.bytes.isEmpty() || static_cast<uint8_t>(inspection.bytes[0]) != r.status))
        Fail("the inspector shows a message row's bytes otherwise", -1);
    if (inspection.sysEx && inspection.complete
        && (static_cast<uint8_t>(inspection.bytes.front()) != 0xF0 || static_cast<uint8_t>(inspection.bytes.back()) != 0xF7))
        Fail("a complete SysEx without its F0 and F7", -1);
}

void Check(Harness& h, const Sent (&sent)[kDevices])
{
    const LiveState& live = h.window->Monitor().Live();
    (void)live.TimingLines(h.window->Monitor().Rows(), 0, true);
    (void)live.ChannelLines(h.window->Monitor().Rows());
    const CapturedRows& list = h.window->Monitor().Rows();
    std::vector<Channel> shown[kDevices];
    int32_t lastWhen[kDevices] = { INT32_MIN, INT32_MIN };
    bool overflowRow[kDevices] = {};
    std::optional<DataRow> lastRow[kDevices];
    for (int row = 0; row < list.Count(); ++row) {
        const DataRow r = list.Row(row);
        for (int column = 0; column < kDataListColumns; ++column) { // every cell can be drawn
            (void)CellText(r, column, list.DeviceName(r.device));
            (void)ColourOf(r, column);
        }
        InspectSome(h, row, list.Count());
        if (r.kind == RowKind::SysExByte || r.kind == RowKind::SysExEnd)
            continue; // these rows name no device: the start row above them does
        int device = -1;
        for (int d = 0; d < kDevices; ++d)
            if (h.deviceIndex[d] == r.device)
                device = d;
        if (device < 0)
            Fail("a row from a device nobody has", -1);
        lastRow[device] = r;
        if (r.kind == RowKind::Overflow)
            overflowRow[device] = true;
        if (r.kind != RowKind::Message)
            continue;
        if (r.when < lastWhen[device])
            Fail("message rows went back in time", device);
        lastWhen[device] = r.when;
        if (IsChannelMessage(r.status))
            shown[device].push_back({ r.status, r.data1, r.data2 });
    }
    for (int d = 0; d < kDevices; ++d) {
        if (!sent[d].overflowed && !(shown[d] == sent[d].channel))
            Fail("the channel messages shown are not those sent", d);
        if (sent[d].overflowed && !IsSubsequence(shown[d], sent[d].channel))
            Fail("after an overflow the channel messages shown are not in the order sent", d);
        if (sent[d].overflowed && !overflowRow[d])
            Fail("a queue overflowed without an overflow row", d);
        const Channel last = { kNoteOn[0], kNoteOn[1], kNoteOn[2] };
        if (!lastRow[d] || lastRow[d]->kind != RowKind::Message
            || !(Channel { lastRow[d]->status, lastRow[d]->data1, lastRow[d]->data2 } == last))
            Fail("a note on after the input is not shown as a note on", d);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_harness = new Harness; // lives for the whole run
    Harness* h = g_harness;
    h->home = std::make_unique<QTemporaryDir>();
    std::atexit([] { // the throw-away HOME goes at exit (libFuzzer ends with exit())
        if (g_harness)
            g_harness->home.reset();
    });
    const QString home = h->home->path();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    QDir(home).mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    SilenceAlsaErrors();
    h->app = std::make_unique<MonitorApplication>(*argc, *argv);
    SetDebugLogSink([](const QString&) {}); // a line per event would drown the fuzzer's own output

    standin::Reset();
    for (const char* name : kDeviceNames)
        standin::AddInput(name);
    standin::SetTime(0);
    // Bytes reach PortMidi as they come, as the harness's own parser sees them.
    standin::SetSequencerHoldsSysEx(false);
    h->window = StartProgram(kMacDescription, PortMidiThread::Polling::ByCaller);
    h->window->Monitor().ScanTimer().Fire(); // the first scan opens the streams
    for (int d = 0; d < kDevices; ++d)
        h->deviceIndex[d] = h->window->Monitor().Rows().InternDevice(QString::fromLatin1(kDeviceNames[d]));

    // Every input starts from the state a note on leaves: running status 90
    // and no SysEx in progress, in the stand-in, in our parsers and in the window.
    Sent ignored;
    for (int d = 0; d < kDevices; ++d)
        Deliver(*h, d, kNoteOn, ignored);
    DrainAll(*h);
    return 0;
}

// Ends the program as a normal run ends it: the window, then the application.
// (libFuzzer never returns to call it; the replay driver does.)
extern "C" void FuzzTargetShutdown()
{
    EndProgram(g_harness->window);
    standin::Reset();
    delete g_harness;
    g_harness = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& h = *g_harness;
    h.window->ClearData();
    h.window->Monitor().Pacing().flavour = size > 0 && (data[0] & 0x80) ? PlatformFlavour::Windows : PlatformFlavour::Mac;

    Sent sent[kDevices];
    int32_t now = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t header = data[at++];
        const int device = header & 1;
        const bool tick = (header & 2) != 0;
        const int length = header >> 2;
        const size_t take = std::min<size_t>(length == kFlood ? 3 : static_cast<size_t>(length), size - at);
        const std::vector<uint8_t> bytes(data + at, data + at + take);
        at += take;
        // The decoder alone, on the raw bytes and on them as a SysEx's body.
        (void)MessageMeaning(bytes);
        std::vector<uint8_t> sysEx { 0xF0 };
        sysEx.insert(sysEx.end(), bytes.begin(), bytes.end());
        (void)MessageMeaning(sysEx);
        standin::SetTime(now++);
        if (length == kFlood)
            Flood(h, device, bytes, sent[device]);
        else
            Deliver(h, device, bytes, sent[device]);
        if (tick)
            Tick(h);
    }
    // Everything is read before the closing note on, so that it cannot overflow.
    DrainAll(h);
    standin::SetTime(now);
    for (int d = 0; d < kDevices; ++d)
        Deliver(h, d, kNoteOn, sent[d]);
    DrainAll(h);
    Check(h, sent);
    return 0;
}
