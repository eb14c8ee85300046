#include "app/Module1.h"

namespace Module1 {

QString OS;
bool App_Is_Active = true;
bool MacMIDIListChange = true; // makes the first device scan rebuild under "mac"
int64_t Windows_MIDI_Devices_Old = -2; // matches no count: the first scan rebuilds under "windows"
bool Preferences_File_Is_New = false;
bool Release_Devices_Enable = true;
int64_t window_position_x = 0;
int64_t window_position_y = 0;

void ResetToInitialValues()
{
    OS.clear();
    App_Is_Active = true;
    MacMIDIListChange = true;
    Windows_MIDI_Devices_Old = -2;
    Preferences_File_Is_New = false;
    Release_Devices_Enable = true;
    window_position_x = 0;
    window_position_y = 0;
}

} // namespace Module1
