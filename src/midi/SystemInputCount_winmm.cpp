#include "midi/SystemInputCount.h"

#include <windows.h>
#include <mmsystem.h>

int64_t SystemInputDeviceCount()
{
    return static_cast<int64_t>(midiInGetNumDevs());
}
