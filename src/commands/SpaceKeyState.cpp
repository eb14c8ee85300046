#include "commands/SpaceKeyState.h"

#include "commands/SpaceKeyPlatform.h"

namespace SpaceKeyState {

namespace {

Source& Injected()
{
    static Source source;
    return source;
}

bool g_lastSeenDown = false;
unsigned g_spaceScanCode = 0; // learnt from the first press

} // namespace

bool IsDown()
{
    if (Injected())
        return Injected()();
    if (const auto down = AskPlatformIfSpaceIsDown(g_spaceScanCode))
        return *down;
    return g_lastSeenDown;
}

void SawSpaceBar(bool down, unsigned nativeScanCode)
{
    g_lastSeenDown = down;
    if (down && nativeScanCode != 0)
        g_spaceScanCode = nativeScanCode;
}

Source SetSource(Source source)
{
    Source previous = std::move(Injected());
    Injected() = std::move(source);
    return previous;
}

} // namespace SpaceKeyState
