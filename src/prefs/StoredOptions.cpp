// What the main window restores when it opens (the options and where it was
// left) and what it stores when it is moved.

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMoveEvent>
#include <QScreen>
#include <QStyle>

#include "core/DebugLog.h"
#include "app/Window1.h"
#include "prefs/Preferences.h"
#include "prefs/WindowPlacement.h"

namespace {

// Sets a menu item's checkmark, when the item exists (Release_Devices does not under "mac").
void Check(QAction* item, bool on)
{
    if (item)
        item->setChecked(on);
}

// Reads a stored option into its item's checkmark, logs it and returns it.
bool RestoreOption(const QString& key, QAction* item)
{
    const bool on = Preferences::ToBool(Preferences::Value(key));
    Check(item, on);
    DebugLog(key + QStringLiteral(": ") + LogBool(on));
    return on;
}

// The title bar and borders the window system puts around the window. Before
// the window is first shown they are not known yet; the style's title bar
// height stands in for the title bar then.
QMargins FrameAround(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    if (outer != inner)
        return { inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom() };
    return { 0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0 };
}

} // namespace

void Window1::RestoreStoredOptionsAndPlacement()
{
    const bool fileIsNew = Preferences::Init_Database(flavour_);

    spaceBar_->SetClearEnabled(RestoreOption(Preferences::Key::Space_Clear_Enable, Space_Clear()));
    spaceBar_->SetLongPressExitEnabled(RestoreOption(Preferences::Key::Space_Longpress_Exit_Enable, Space_Longpress_Exit()));

    const int64_t storedX = Preferences::ToInt64(Preferences::Value(Preferences::Key::window_position_x));
    const int64_t storedY = Preferences::ToInt64(Preferences::Value(Preferences::Key::window_position_y));

    const QScreen* screen = QGuiApplication::screens().first();
    const QSize screenSize = screen->geometry().size();
    layout()->activate(); // the fixed size (content and menu bar) is set now, not at the first show
    const Placement place = PlaceWindow(storedX, storedY, screenSize, size(), FrameAround(*this));
    setGeometry(QRect(QPoint(static_cast<int>(place.x), static_cast<int>(place.y)), size()));
    lastPosition_ = geometry().topLeft();

    DebugLog(QStringLiteral("screen_size_x: ") + QString::number(screenSize.width()));
    DebugLog(QStringLiteral("screen_size_y: ") + QString::number(screenSize.height()));
    DebugLog(QStringLiteral("window position x: ") + QString::number(geometry().x()));
    DebugLog(QStringLiteral("window position y: ") + QString::number(geometry().y()));

    if (flavour_ == PlatformFlavour::Windows) {
        const QString& key = Preferences::Key::Release_Devices_Enable;
        if (fileIsNew) {
            Release_Devices_Enable = true;
            Check(Release_Devices(), true);
            Preferences::Value(key, true);
            DebugLog(key + QStringLiteral(": ") + LogBool(true));
        } else {
            Release_Devices_Enable = RestoreOption(key, Release_Devices());
        }
    }
}

void Window1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Placing and showing the window raise moves of their own, to where it
    // already is; only a change of place once it is on the screen is stored.
    if (!isVisible() || geometry().topLeft() == lastPosition_)
        return;
    lastPosition_ = geometry().topLeft();
    Event_Moved();
}

void Window1::Event_Moved()
{
    Preferences::Value(Preferences::Key::window_position_x, static_cast<qlonglong>(geometry().x()));
    Preferences::Value(Preferences::Key::window_position_y, static_cast<qlonglong>(geometry().y()));
}
