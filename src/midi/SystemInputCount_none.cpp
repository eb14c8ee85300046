#include "midi/SystemInputCount.h"

int64_t SystemInputDeviceCount()
{
    return 0;
}
