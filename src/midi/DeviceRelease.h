#pragma once

// Giving the MIDI devices back to the system while the application is inactive
// ("windows", option on), and taking them again when it becomes active.
void ReleaseDevices();
void ReacquireDevices();
