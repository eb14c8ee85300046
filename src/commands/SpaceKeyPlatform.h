#pragma once

#include <optional>

// Asks the platform whether the space bar is down now, apart from the event
// queue; nothing where it cannot say. `scanCode` is the space bar's native
// code as the last press reported it (0 before any), which X11 needs. One
// source file per platform (SpaceKeyPlatform_<platform>.cpp).
std::optional<bool> AskPlatformIfSpaceIsDown(unsigned scanCode);
