#pragma once

#include <QMargins>
#include <QSize>
#include <cstdint>

// Where the window opens, from the stored position of its top-left corner
// (the corner of the window itself, inside the title bar and borders that
// `frame` adds around it): an edge below 1 becomes 10 (left) or 60 (top); a
// window whose frame would overhang the right or bottom edge of the screen
// is pulled back to end 10 pixels inside it. Last, the frame's top-left
// corner is kept on the screen, so that the title bar and the menu bar can
// always be reached, even when the window is larger than the screen and
// overhangs at the right or bottom.
struct Placement {
    int64_t x;
    int64_t y;
};
Placement PlaceWindow(int64_t storedX, int64_t storedY, QSize screen, QSize window, QMargins frame = {});
