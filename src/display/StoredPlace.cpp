#include "display/StoredPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kGap = 8;       // between a window and the one it opened beside
constexpr int kCascade = 40;  // down and right, where there is no room beside

} // namespace

bool ReachableOnAScreen(const QRect& frame)
{
    const QPoint titleBar = frame.topLeft() + QPoint(20, 10);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(titleBar))
            return true;
    }
    return false;
}

QRect PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen)
{
    QPoint at(anchor.right() + 1 + kGap, anchor.top());
    if (at.x() + size.width() > screen.right() + 1)
        at = anchor.topLeft() + QPoint(kCascade, kCascade);
    // On the screen: its right and bottom edges where it fits, its top-left corner always.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    return { at, size };
}

void PlaceAddedWindow(QWidget& window, const std::optional<QRect>& stored, const QWidget& anchor)
{
    if (const std::optional<QRect> reachable = ReachablePlace(stored)) {
        window.setGeometry(*reachable);
        return;
    }
    const QScreen* screen = anchor.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QRect frame = window.frameGeometry();
    const QRect placed = PlaceBeside(anchor.frameGeometry(), frame.size(), room);
    window.move(placed.topLeft() + (window.pos() - frame.topLeft()));
}
