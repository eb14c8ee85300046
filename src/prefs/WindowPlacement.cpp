#include "prefs/WindowPlacement.h"

Placement PlaceWindow(int64_t storedX, int64_t storedY, QSize screen, QSize window, QMargins frame)
{
    Placement place { storedX, storedY };
    if (place.x < 1)
        place.x = 10;
    if (place.y < 1)
        place.y = 60;
    const int64_t width = window.width() + frame.right();
    const int64_t height = window.height() + frame.bottom();
    if (screen.width() - width < place.x)
        place.x = screen.width() - width - 10;
    if (screen.height() - height < place.y)
        place.y = screen.height() - height - 10;
    if (place.x < frame.left())
        place.x = frame.left();
    if (place.y < frame.top())
        place.y = frame.top();
    return place;
}
