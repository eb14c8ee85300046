#include "capture/DeviceLifecycle.h"

#include "capture/InputDeviceSet.h"
#include "capture/InputIngestion.h"
#include "core/DebugLog.h"

namespace {

constexpr int kFirstScanMs = 20;
constexpr int kScanPeriodMs = 1000;
const QString kNotAvailable = QStringLiteral(" (Not Available)");

} // namespace

DeviceLifecycle::DeviceLifecycle(PlatformFlavour flavour, PortMidiThread& midi, InputDeviceSet& devices, InputDeviceSet& sent,
    InputIngestion& ingestion, InputDeviceCounter countInputDevices, QObject* parent)
    : QObject(parent)
    , flavour_(flavour)
    , midi_(midi)
    , devices_(devices)
    , sent_(sent)
    , ingestion_(ingestion)
    , countInputDevices_(std::move(countInputDevices))
{
    scanTimer_ = new Timer(Timer::RunMode::Repeating, kFirstScanMs, this);
    scanTimer_->setObjectName(QStringLiteral("Timer2_Check_New_Devices"));
    scanTimer_->SetAction([this] { Scan(); });
}

void DeviceLifecycle::Scan()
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

void DeviceLifecycle::Rescan()
{
    if (scanTimer_->runMode() == Timer::RunMode::Off)
        return; // the devices are given back: the scan after they are taken again rebuilds
    rebuildPending_ = true;
    lastWindowsDevice_ = -2; // matches no count
    Scan();
}

void DeviceLifecycle::RebuildDeviceSet()
{
    // The display tick never sees a half-built device set.
    ingestion_.Close();

    // Every stream of the previous scan is read a last time and closed, PortMidi
    // enumerates the devices afresh and every input is opened.
    MidiDevices found = midi_.Rebuild(kInputBufferSize);
    ingestion_.ShowQueued(); // nothing the old streams read is lost
    devices_.ForgetDecoders();
    devices_.Clear();
    outputs_ = std::move(found.outputs);
    // What was sent was read above (a SysEx under way was ended with F7 as its
    // output closed); an output found again keeps its queue from rebuild to rebuild.
    sent_.ForgetDecoders();
    sent_.Clear();
    for (const OutputDevice& output : outputs_)
        sent_.AddOutput(output.name, output.occurrence, output.sent);

    const bool windows = flavour_ == PlatformFlavour::Windows;
    QStringList shown;
    for (OpenedInput& input : found.inputs) {
        if (windows)
            DebugLog(QString::number(input.device) + QStringLiteral(", OpenInput return: ") + QString::number(input.openResult));
        shown << (input.Opened() ? input.name : input.name + kNotAvailable);
        // Under Windows the set holds only the devices that opened; under Mac
        // a device that failed keeps its place, and reading it gives nothing.
        if (windows && !input.Opened())
            continue;
        devices_.Add(input.name, std::move(input.queue));
        if (windows)
            DebugLog(QStringLiteral("new name: ") + input.name);
    }
    // What other programs send to the program's own port comes as from one more
    // device; the device list shows the system's devices, as it always has.
    if (found.programPort)
        devices_.Add(ProgramPort::kName, std::move(found.programPort));
    emit DeviceListChanged(shown);
    ingestion_.Open();
}

void DeviceLifecycle::Release()
{
    ingestion_.Close();
    scanTimer_->setRunMode(Timer::RunMode::Off);
    // Every device is closed and PortMidi re-initialised. What the streams had
    // read stays queued, and is shown by the next rebuild before it drops them.
    midi_.Release();
    devices_.ForgetDecoders(); // no SysEx carries on into the streams opened later
    rebuildPending_ = true;
    lastWindowsDevice_ = -2;
}

void DeviceLifecycle::Reacquire()
{
    scanTimer_->setPeriod(kFirstScanMs);
    scanTimer_->setRunMode(Timer::RunMode::Repeating);
}
