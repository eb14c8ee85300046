// The device scan: the action of the main window's Timer2_Check_New_Devices.
// It decides whether the set of input devices must be rebuilt, and rebuilds it:
// every stream closed, PortMidi enumerated afresh, one stream opened per input.

#include <QListWidget>

#include "app/DebugLog.h"
#include "app/Module1.h"
#include "app/Window1.h"
#include "midi/PortMidiMBS.h"
#include "midi/WindowsMidiMBS.h"

namespace {

constexpr int kScanPeriodMs = 1000;
const QString kNotAvailable = QStringLiteral(" (Not Available)");

} // namespace

void Window1::Timer2_Check_New_Devices_Action()
{
    Timer2_Check_New_Devices().setPeriod(kScanPeriodMs);

    if (Module1::OS == QLatin1String("mac")) {
        if (!Module1::MacMIDIListChange)
            return;
        Module1::MacMIDIListChange = false;
        DebugLog(QStringLiteral("mac device list changed"));
        RebuildDeviceSet(Module1::OS);
        return;
    }

    if (Module1::OS == QLatin1String("windows")) {
        const int64_t lastDevice = WindowsMidiMBS().NumberOfMidiInputDevices() - 1;
        DebugLog(QStringLiteral("MIDI_Devices: ") + QString::number(lastDevice));
        if (lastDevice == Module1::Windows_MIDI_Devices_Old)
            return;
        Module1::Windows_MIDI_Devices_Old = lastDevice;
        RebuildDeviceSet(Module1::OS);
    }
}

void Window1::RebuildDeviceSet(const QString& variant)
{
    // The display tick never sees half-filled arrays.
    Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Off);

    listbox1_->clear();
    ARRAY_MIDI_Stream.clear(); // closes every stream of the previous scan
    ARRAY_MIDI_Device_Name.clear();
    ForgetStreamStates();

    PortMidiMBS::ReInitialize();
    const int count = PortMidiMBS::CountDevices();
    const bool windows = variant == QLatin1String("windows");
    for (int device = 0; device < count; ++device) {
        const auto info = PortMidiMBS::DeviceInfo(device);
        if (!info || !info->HasInput())
            continue;
        const QString name = info->Name();
        PortMidiStreamMBS stream;
        const PmError opened = stream.OpenInput(device, kInputBufferSize);
        if (windows)
            DebugLog(QString::number(device) + QStringLiteral(", OpenInput return: ") + QString::number(opened));
        listbox1_->addItem(opened == pmNoError ? name : name + kNotAvailable);
        // Under "windows" the arrays hold only the devices that opened; under "mac"
        // a device that failed keeps its place, and polling its stream reads nothing.
        if (windows && opened != pmNoError)
            continue;
        ARRAY_MIDI_Stream.push_back(std::move(stream));
        ARRAY_MIDI_Device_Name.append(name);
        if (windows)
            DebugLog(QStringLiteral("new name: ") + name);
    }

    Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Repeating);
}
