#pragma once

#include <cstdint>
#include <functional>

// How many MIDI input devices the operating system counts: the Windows
// multimedia count on Windows, 0 elsewhere (only Windows scans by count).
// One source file per platform (SystemInputCount_<platform>.cpp).
int64_t SystemInputDeviceCount();

// Where the device scan gets the count from: SystemInputDeviceCount, or a test's fake.
using InputDeviceCounter = std::function<int64_t()>;
