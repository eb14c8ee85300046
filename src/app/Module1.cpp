#include "app/Module1.h"

namespace Module1 {

bool MacMIDIListChange = true; // makes the first device scan rebuild under "mac"
int64_t Windows_MIDI_Devices_Old = -2; // matches no count: the first scan rebuilds under "windows"
bool Release_Devices_Enable = true;

void ResetToInitialValues()
{
    MacMIDIListChange = true;
    Windows_MIDI_Devices_Old = -2;
    Release_Devices_Enable = true;
}

} // namespace Module1
