#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

// Where the window opens, from the stored position: an edge below 1 becomes
// 10 (left) or 60 (top); a window that would overhang the right or bottom
// edge of the screen is pulled back to end 10 pixels inside it. A window
// larger than the screen gets a negative position and is left there.
struct Placement {
    int64_t x;
    int64_t y;
};
Placement PlaceWindow(int64_t storedX, int64_t storedY, QSize screen, QSize window);
