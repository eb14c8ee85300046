// The device scan: the action of the main window's Timer2_Check_New_Devices.
// It decides whether the set of input devices must be rebuilt, and rebuilds it:
// every stream closed, PortMidi enumerated afresh, one stream opened per input.

#include <QListWidget>

#include "core/DebugLog.h"
#include "app/Module1.h"
#include "app/Window1.h"
#include "midi/WindowsMidiMBS.h"

namespace {

constexpr int kScanPeriodMs = 1000;
const QString kNotAvailable = QStringLiteral(" (Not Available)");

} // namespace

void Window1::Timer2_Check_New_Devices_Action()
{
    Timer2_Check_New_Devices().setPeriod(kScanPeriodMs);

    if (flavour_ == PlatformFlavour::Mac) {
        if (!Module1::MacMIDIListChange)
            return;
        Module1::MacMIDIListChange = false;
        DebugLog(QStringLiteral("mac device list changed"));
        RebuildDeviceSet();
        return;
    }

    {
        const int64_t lastDevice = WindowsMidiMBS().NumberOfMidiInputDevices() - 1;
        DebugLog(QStringLiteral("MIDI_Devices: ") + QString::number(lastDevice));
        if (lastDevice == Module1::Windows_MIDI_Devices_Old)
            return;
        Module1::Windows_MIDI_Devices_Old = lastDevice;
        RebuildDeviceSet();
    }
}

void Window1::RebuildDeviceSet()
{
    // The display tick never sees half-filled arrays.
    Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Off);

    listbox1_->clear();
    // Every stream of the previous scan is read a last time and closed, PortMidi
    // enumerates the devices afresh and every input is opened.
    std::vector<OpenedInput> inputs = Input().Rebuild(kInputBufferSize);
    ShowQueuedInput(); // nothing the old streams read is lost
    ARRAY_MIDI_Stream.clear();
    ARRAY_MIDI_Device_Name.clear();
    ForgetStreamStates();

    const bool windows = flavour_ == PlatformFlavour::Windows;
    for (OpenedInput& input : inputs) {
        if (windows)
            DebugLog(QString::number(input.device) + QStringLiteral(", OpenInput return: ") + QString::number(input.opened));
        listbox1_->addItem(input.opened == pmNoError ? input.name : input.name + kNotAvailable);
        // Under "windows" the arrays hold only the devices that opened; under "mac"
        // a device that failed keeps its place, and polling its stream reads nothing.
        if (windows && input.opened != pmNoError)
            continue;
        ARRAY_MIDI_Stream.emplace_back(std::move(input.queue));
        ARRAY_MIDI_Device_Name.append(input.name);
        if (windows)
            DebugLog(QStringLiteral("new name: ") + input.name);
    }

    Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Repeating);
}
