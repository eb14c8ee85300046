// macOS: virtual key 49 is the space bar in the macOS key table.

#include "commands/SpaceKeyPlatform.h"

#include <ApplicationServices/ApplicationServices.h>

std::optional<bool> AskPlatformIfSpaceIsDown(unsigned)
{
    return CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, static_cast<CGKeyCode>(49));
}
