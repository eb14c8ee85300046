#include "prefs/WindowPlacement.h"

Placement PlaceWindow(int64_t storedX, int64_t storedY, QSize screen, QSize window)
{
    Placement place { storedX, storedY };
    if (place.x < 1)
        place.x = 10;
    if (place.y < 1)
        place.y = 60;
    if (screen.width() - window.width() < place.x)
        place.x = screen.width() - window.width() - 10;
    if (screen.height() - window.height() < place.y)
        place.y = screen.height() - window.height() - 10;
    return place;
}
