// The Settings menu's option commands and the About command. Each option
// command flips its checkmark, sets the flag the rest of the program reads,
// and stores the new state.

#include <QAction>

#include "about/Window2About.h"
#include "core/DebugLog.h"
#include "app/Window1.h"
#include "prefs/Preferences.h"

namespace {

// Flips the item's checkmark and returns the new state.
bool FlipCheckmark(QAction* item)
{
    const bool on = !item->isChecked();
    item->setChecked(on);
    return on;
}

} // namespace

void Window1::AddMenuHandlers()
{
    // A checkable QAction flips its own checkmark before it reports the
    // choice; the handlers take the state from the checkmark as it was, so
    // that flip is undone first.
    const auto bind = [this](QAction* item, bool (Window1::*handler)()) {
        if (!item)
            return;
        connect(item, &QAction::triggered, this, [this, item, handler] {
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            (this->*handler)();
        });
    };
    bind(About(), &Window1::_About_Action);
    bind(Space_Clear(), &Window1::_Space_Clear_Action);
    bind(Space_Longpress_Exit(), &Window1::_Space_Longpress_Exit_Action);
    bind(Release_Devices(), &Window1::_Release_Devices_Action);
}

bool Window1::_Space_Clear_Action()
{
    DebugLog(QStringLiteral("Space Clear meuitem pressed"));
    spaceBar_->SetClearEnabled(FlipCheckmark(Space_Clear()));
    Preferences::Value(Preferences::Key::Space_Clear_Enable, spaceBar_->ClearEnabled());
    return true;
}

bool Window1::_Space_Longpress_Exit_Action()
{
    DebugLog(QStringLiteral("Space Longpress Exit meuitem pressed"));
    spaceBar_->SetLongPressExitEnabled(FlipCheckmark(Space_Longpress_Exit()));
    Preferences::Value(Preferences::Key::Space_Longpress_Exit_Enable, spaceBar_->LongPressExitEnabled());
    return true;
}

bool Window1::_Release_Devices_Action()
{
    DebugLog(QStringLiteral("Release_Devices meuitem pressed"));
    Release_Devices_Enable = FlipCheckmark(Release_Devices());
    Preferences::Value(Preferences::Key::Release_Devices_Enable, Release_Devices_Enable);
    return true;
}

bool Window1::_About_Action()
{
    Window2About* about = Window2About::Shared(this, Flavour());
    about->show();
    about->raise();
    about->activateWindow();
    return true;
}
