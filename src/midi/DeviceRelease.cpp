// Under "windows" with the option on, the MIDI devices are given back to the
// system while the application is inactive, so that other programs can open
// them, and taken again when it becomes active.

#include "midi/DeviceRelease.h"

#include "app/Module1.h"
#include "app/Window1.h"

void ReleaseDevices()
{
    Window1* window = Window1::Instance();
    if (!window)
        return;
    window->setWindowTitle(QStringLiteral("Orvelle MIDI Monitor (Inactive)"));
    window->Timer1_Display_MIDI_Input_Data().setRunMode(Timer::RunMode::Off);
    window->Timer2_Check_New_Devices().setRunMode(Timer::RunMode::Off);
    // Every device is closed and PortMidi re-initialised. What the streams had
    // read stays queued, and is shown by the next rebuild before it drops them.
    window->Input().Release();
    window->ForgetStreamStates(); // no SysEx carries on into the streams opened later
    Module1::MacMIDIListChange = true;
    Module1::Windows_MIDI_Devices_Old = -2;
}

void ReacquireDevices()
{
    Window1* window = Window1::Instance();
    if (!window)
        return;
    window->setWindowTitle(QStringLiteral("Orvelle MIDI Monitor"));
    window->Timer2_Check_New_Devices().setPeriod(20);
    window->Timer2_Check_New_Devices().setRunMode(Timer::RunMode::Repeating);
}
