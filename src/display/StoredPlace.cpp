#include "display/StoredPlace.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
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

QRect PlaceCascaded(const QRect& anchor, const QSize& size, const QRect& screen)
{
    QPoint at = anchor.topLeft() + QPoint(kCascade, kCascade);
    if (at.x() + size.width() > screen.right() + 1 || at.y() + size.height() > screen.bottom() + 1)
        at = screen.topLeft();
    // A window larger than the screen keeps its top-left corner on it.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    return { at, size };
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

namespace {

QRect RoomOn(const QWidget& anchor)
{
    const QScreen* screen = anchor.screen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

// A window never shown has not taken its size yet: the layout's, before it
// is placed by it (placed at a default size, the filter window ran off the
// screen's right edge once it grew).
void TakeItsSize(QWidget& window, const QRect& room)
{
    // Its layout's size (adjustSize would hold a window to two thirds of the screen).
    if (!window.testAttribute(Qt::WA_Resized) && !window.isVisible()) {
        if (window.layout())
            window.layout()->activate();
        window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
    }
    // No larger than the screen, its title bar and frame left room for
    // (what then does not fit scrolls, where the window lets it).
    const QMargins frame(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0);
    const QSize most = room.size().shrunkBy(frame).expandedTo(window.minimumSize());
    if (window.width() > most.width() || window.height() > most.height())
        window.resize(window.size().boundedTo(most));
}

// Moves `window` so that its frame's top-left corner is at `frame`'s.
void MoveFrameTo(QWidget& window, const QRect& frame)
{
    window.move(frame.topLeft() + (window.pos() - window.frameGeometry().topLeft()));
}

} // namespace

void CascadeAddedWindow(QWidget& window, const QWidget& anchor)
{
    TakeItsSize(window, RoomOn(anchor));
    MoveFrameTo(window, PlaceCascaded(anchor.frameGeometry(), window.frameGeometry().size(), RoomOn(anchor)));
}

void PlaceAddedWindow(QWidget& window, const std::optional<QRect>& stored, const QWidget& anchor)
{
    if (const std::optional<QRect> reachable = ReachablePlace(stored)) {
        window.setGeometry(*reachable);
        return;
    }
    TakeItsSize(window, RoomOn(anchor));
    MoveFrameTo(window, PlaceBeside(anchor.frameGeometry(), window.frameGeometry().size(), RoomOn(anchor)));
}
