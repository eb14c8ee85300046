#include "commands/SpaceKeyPlatform.h"

#include <windows.h>

std::optional<bool> AskPlatformIfSpaceIsDown(unsigned)
{
    return (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
}
