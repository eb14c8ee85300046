#pragma once

#include <functional>

// Whether the space bar is down at this moment, asked of the platform
// independently of the event queue: on X11 a keymap query, on macOS
// CGEventSourceKeyState for virtual key 49 (the space bar in the macOS key
// table), on Windows GetAsyncKeyState(VK_SPACE). Where none of these
// applies (Wayland, offscreen) it is the last press or release of the space
// bar that the main window saw.
namespace SpaceKeyState {

bool IsDown();

// The main window reports every press and release of the space bar it sees;
// nativeScanCode is the platform's code for the key (X11 asks for it by that code).
void SawSpaceBar(bool down, unsigned nativeScanCode);

// Tests replace the platform's answer; an empty source restores it.
using Source = std::function<bool()>;
Source SetSource(Source source);

} // namespace SpaceKeyState
