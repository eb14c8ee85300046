#pragma once

#include <cstdint>

// Application-wide state. Every variable lives once per process and is read and
// written only on the UI thread, so none of them is guarded.
namespace Module1 {

extern bool MacMIDIListChange;           // a device-set rebuild is pending ("mac")
extern int64_t Windows_MIDI_Devices_Old; // input count - 1 at the last rebuild ("windows")
extern bool Release_Devices_Enable;      // give the devices back while inactive ("windows")

// Puts every variable back to its value at process start (tests start from there).
void ResetToInitialValues();

} // namespace Module1
