#pragma once

#include <functional>
#include <optional>

// Whether the space bar is down at this moment, asked of the platform
// independently of the event queue: on X11 a keymap query, on macOS
// CGEventSourceKeyState for virtual key 49 (the space bar in the macOS key
// table), on Windows GetAsyncKeyState(VK_SPACE). Where none of these
// applies (Wayland, offscreen) it is the last press or release of the space
// bar that was seen.
class SpaceKeyState {
public:
    // Asks the platform, given the space bar's native key code (0 before any
    // press); nothing where the platform cannot say.
    using PlatformQuery = std::function<std::optional<bool>(unsigned scanCode)>;
    explicit SpaceKeyState(PlatformQuery askPlatform);

    bool IsDown() const;
    // Every press and release of the space bar seen; nativeScanCode is the
    // platform's code for the key (X11 asks for it by that code).
    void SawSpaceBar(bool down, unsigned nativeScanCode);

private:
    PlatformQuery askPlatform_;
    bool lastSeenDown_ = false;
    unsigned spaceScanCode_ = 0; // learnt from the first press
};
