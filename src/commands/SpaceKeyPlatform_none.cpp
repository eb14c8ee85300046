// No way to ask: the last press or release seen counts.

#include "commands/SpaceKeyPlatform.h"

std::optional<bool> AskPlatformIfSpaceIsDown(unsigned)
{
    return std::nullopt;
}
