#include "commands/SpaceKeyState.h"

SpaceKeyState::SpaceKeyState(PlatformQuery askPlatform)
    : askPlatform_(std::move(askPlatform))
{
}

bool SpaceKeyState::IsDown() const
{
    if (askPlatform_)
        if (const auto down = askPlatform_(spaceScanCode_))
            return *down;
    return lastSeenDown_;
}

void SpaceKeyState::SawSpaceBar(bool down, unsigned nativeScanCode)
{
    lastSeenDown_ = down;
    if (down && nativeScanCode != 0)
        spaceScanCode_ = nativeScanCode;
}
