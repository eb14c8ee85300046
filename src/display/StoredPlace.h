#pragma once

#include <QRect>
#include <optional>

class QWidget;

// Whether a window stored at `frame` would have its title bar on one of the
// screens there are now, so that it can be moved: a screen may have gone
// since the place was stored.
bool ReachableOnAScreen(const QRect& frame);

// `stored` when it is reachable, else none.
inline std::optional<QRect> ReachablePlace(const std::optional<QRect>& stored)
{
    return stored && ReachableOnAScreen(*stored) ? stored : std::nullopt;
}

// Where a window the program adds (the inspector, a file's window, the filter
// and find windows) opens the first time, the one rule for all of them: to
// the right of `anchor` (the window it opens from, or the last one opened)
// where `screen` has room for it, else cascaded down and right from the
// anchor's corner; kept on the screen either way. Frames, title bars
// included.
QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen);

// Where a window opens that follows one of its kind still open (`anchor`, a
// file's window after another): down and right of it, back at the screen's
// top-left corner where it would leave the screen.
QRect PlaceCascaded(const QRect& anchor, const QSize& size, const QRect& screen);
// Puts `window` by PlaceCascaded from `anchor` on the anchor's screen.
void CascadeAddedWindow(QWidget& window, const QWidget& anchor);

// Puts `window` where it was left (`stored`, when it can still be reached),
// else beside `anchor` by PlaceBeside on the anchor's screen.
void PlaceAddedWindow(QWidget& window, const std::optional<QRect>& stored, const QWidget& anchor);
