#pragma once

#include <cstdint>

#include "core/PlatformFlavour.h"

// The counters a display tick keeps while SysEx streams in. Under "windows"
// the window is repainted with the 10th SysEx event of a tick and every 50th
// after that, so that a long dump shows progress while the tick runs. The
// tick never sleeps where a pause once came between SysEx events: a dump
// arrives at up to 3,125 bytes a second and must be read as fast as it comes.
struct SysExPacing {
    enum class Repaint { None, First, Further };

    PlatformFlavour flavour = PlatformFlavour::Mac;
    int64_t refreshCount = 0;
    int64_t firstRefreshDone = 0;

    // Counts one SysEx event; says whether to repaint now.
    Repaint Pace();
};
