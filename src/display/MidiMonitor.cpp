// The display tick drains what the input thread queued for every stream, in
// index order, one event at a time, and turns each event into rows of the
// data list. It never sleeps and never touches the device scan's timer:
// whatever is queued is read and the tick returns to the event loop, and the
// scan keeps its own period whatever arrives (both run on this thread, so a
// rebuild never falls in the middle of reading a stream).
//
// The device scan decides whether the set of input devices must be rebuilt,
// and rebuilds it: every stream closed, PortMidi enumerated afresh, one
// stream opened per input.

#include "display/MidiMonitor.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "display/DataListModel.h"
#include "display/DataRow.h"
#include "display/MidiLogLine.h"

namespace {

constexpr int kDisplayPeriodMs = 20;
constexpr int kFirstScanMs = 20;
constexpr int kScanPeriodMs = 1000;
const QString kNotAvailable = QStringLiteral(" (Not Available)");

} // namespace

MidiMonitor::MidiMonitor(PlatformFlavour flavour, MidiInputThread::Polling polling, InputDeviceCounter countInputDevices, QObject* parent)
    : QObject(parent)
    , input_(std::make_unique<MidiInputThread>(polling))
    , countInputDevices_(std::move(countInputDevices))
    , flavour_(flavour)
    , pacing_ { flavour }
{
    using Mode = Timer::RunMode;
    displayTimer_ = new Timer(Mode::Off, kDisplayPeriodMs, this);
    displayTimer_->setObjectName(QStringLiteral("Timer1_Display_MIDI_Input_Data"));
    displayTimer_->SetAction([this] { DisplayTick(); });
    scanTimer_ = new Timer(Mode::Repeating, kFirstScanMs, this);
    scanTimer_->setObjectName(QStringLiteral("Timer2_Check_New_Devices"));
    scanTimer_->SetAction([this] { Scan(); });
    rows_ = new DataListModel(this);
}

MidiMonitor::~MidiMonitor() = default;

void MidiMonitor::DisplayTick()
{
    pacing_ = SysExPacing { flavour_ }; // fresh counters each tick
    for (size_t k = 0; k < streams_.size(); ++k) {
        while (streams_[k].Poll() == 1) {
            const int read = streams_[k].Read(event_);
            if (read == pmBufferOverflow) {
                ShowOverflow(k);
                continue;
            }
            if (read != 1)
                break; // a stream that says it has data but gives none is left for the next tick

            DebugLog(MidiLogLine(event_));

            const StreamDecoder::Decoded decoded = DecoderOf(k).Decode(event_);
            if (decoded.sysEx)
                PaceSysExEvent();
            for (int i = 0; i < decoded.made.count; ++i)
                AppendRow(decoded.made.rows[static_cast<size_t>(i)]);
            if (decoded.made.ended) {
                pacing_.delayCount = 0;
                break; // the rest of this stream waits for the next tick
            }
        }
    }
    PublishRows();
}

void MidiMonitor::ShowQueuedInput()
{
    const auto anyQueued = [this] {
        return std::any_of(streams_.begin(), streams_.end(), [](const QueuedInputStream& stream) { return stream.Poll() == 1; });
    };
    // Each tick reads at least one event of a stream that has one.
    while (anyQueued())
        DisplayTick();
}

StreamDecoder& MidiMonitor::DecoderOf(size_t k)
{
    if (decoders_.size() <= k)
        decoders_.resize(k + 1);
    std::optional<StreamDecoder>& decoder = decoders_[k];
    if (!decoder)
        decoder.emplace(rows_->InternDevice(deviceNames_.at(static_cast<qsizetype>(k))));
    return *decoder;
}

void MidiMonitor::SetFilter(const RowFilter& filter)
{
    if (filter.hideActiveSensing != filter_.hideActiveSensing)
        input_->SetFilters(filter.hideActiveSensing ? PM_FILT_ACTIVE : 0);
    filter_ = filter;
}

void MidiMonitor::AppendRow(const DataRow& row)
{
    if (filter_.Hides(row))
        return;
    const int index = rows_->AppendRow(row);
    if (ScrollsIntoView(row))
        pendingScrollRow_ = index;
}

void MidiMonitor::PaceSysExEvent()
{
    const SysExPacing::Repaint repaint = pacing_.Pace();
    if (repaint == SysExPacing::Repaint::None)
        return;
    PublishRows();
    emit RepaintNow();
    DebugLog(repaint == SysExPacing::Repaint::First ? QStringLiteral("1st refresh") : QStringLiteral("2nd+ refresh"));
}

void MidiMonitor::ShowOverflow(size_t k)
{
    // Messages from this device were lost: say so in the list and the log,
    // and drop any SysEx the lost data was part of.
    AppendRow(DecoderOf(k).Overflow());
    DebugLog(QStringLiteral("Buffer overflow: ") + deviceNames_.at(static_cast<qsizetype>(k)));
}

void MidiMonitor::PublishRows()
{
    rows_->Publish();
    if (pendingScrollRow_ >= 0)
        emit ScrollTo(pendingScrollRow_);
    pendingScrollRow_ = -1;
}

void MidiMonitor::Clear()
{
    rows_->RemoveAllRows();
    pendingScrollRow_ = -1;
}

void MidiMonitor::Scan()
{
    scanTimer_->setPeriod(kScanPeriodMs);

    if (flavour_ == PlatformFlavour::Mac) {
        if (!rebuildPending_)
            return;
        rebuildPending_ = false;
        DebugLog(QStringLiteral("mac device list changed"));
        RebuildDeviceSet();
        return;
    }

    const int64_t lastDevice = countInputDevices_() - 1;
    DebugLog(QStringLiteral("MIDI_Devices: ") + QString::number(lastDevice));
    if (lastDevice == lastWindowsDevice_)
        return;
    lastWindowsDevice_ = lastDevice;
    RebuildDeviceSet();
}

void MidiMonitor::RebuildDeviceSet()
{
    // The display tick never sees half-filled arrays.
    displayTimer_->setRunMode(Timer::RunMode::Off);

    // Every stream of the previous scan is read a last time and closed, PortMidi
    // enumerates the devices afresh and every input is opened.
    std::vector<OpenedInput> inputs = input_->Rebuild(kInputBufferSize);
    ShowQueuedInput(); // nothing the old streams read is lost
    streams_.clear();
    deviceNames_.clear();
    ForgetStreamStates();

    const bool windows = flavour_ == PlatformFlavour::Windows;
    QStringList shown;
    for (OpenedInput& input : inputs) {
        if (windows)
            DebugLog(QString::number(input.device) + QStringLiteral(", OpenInput return: ") + QString::number(input.opened));
        shown << (input.opened == pmNoError ? input.name : input.name + kNotAvailable);
        // Under Windows the arrays hold only the devices that opened; under Mac
        // a device that failed keeps its place, and polling its stream reads nothing.
        if (windows && input.opened != pmNoError)
            continue;
        streams_.emplace_back(std::move(input.queue));
        deviceNames_.append(input.name);
        if (windows)
            DebugLog(QStringLiteral("new name: ") + input.name);
    }
    emit DeviceListChanged(shown);

    displayTimer_->setRunMode(Timer::RunMode::Repeating);
}

void MidiMonitor::Release()
{
    displayTimer_->setRunMode(Timer::RunMode::Off);
    scanTimer_->setRunMode(Timer::RunMode::Off);
    // Every device is closed and PortMidi re-initialised. What the streams had
    // read stays queued, and is shown by the next rebuild before it drops them.
    input_->Release();
    ForgetStreamStates(); // no SysEx carries on into the streams opened later
    rebuildPending_ = true;
    lastWindowsDevice_ = -2;
}

void MidiMonitor::Reacquire()
{
    scanTimer_->setPeriod(kFirstScanMs);
    scanTimer_->setRunMode(Timer::RunMode::Repeating);
}
