#pragma once

#include <QString>
#include <cstdint>

// Application-wide state. Every variable lives once per process and is read and
// written only on the UI thread, so none of them is guarded.
namespace Module1 {

extern QString OS;                       // "mac" or "windows", fixed by App::Event_Open
extern bool App_Is_Active;               // the application is the active one
extern bool MacMIDIListChange;           // a device-set rebuild is pending ("mac")
extern int64_t Windows_MIDI_Devices_Old; // input count - 1 at the last rebuild ("windows")
extern bool Preferences_File_Is_New;     // the preferences file was created in this run
extern bool Release_Devices_Enable;      // give the devices back while inactive ("windows")
extern int64_t window_position_x;
extern int64_t window_position_y;

// Puts every variable back to its value at process start (tests start from there).
void ResetToInitialValues();

} // namespace Module1
