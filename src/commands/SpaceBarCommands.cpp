// The space bar's two commands: a press clears the data list ("Space Clear"),
// holding it for a second quits ("Space Longpress Exit"). The key-down handler
// notices the press, Timer3 decides whether it became a long press, and Timer4
// polls the keyboard every 20 ms until the space bar is up again.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "core/DebugLog.h"
#include "app/Window1.h"
#include "commands/KeyWatcher.h"
#include "commands/SpaceKeyState.h"

namespace {

// With "Space Clear" on, the space press has already emptied the list; the
// Clear button, when Tab gave it the focus, must not empty it again at the
// release and take with it what arrived while the key was held.
class SpaceLeavesButtonAlone : public QObject {
public:
    SpaceLeavesButtonAlone(QWidget* button, const bool& spaceClearEnabled)
        : QObject(button)
        , spaceClearEnabled_(spaceClearEnabled)
    {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return key && spaceClearEnabled_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }

private:
    const bool& spaceClearEnabled_;
};

} // namespace

void Window1::WatchKeys()
{
    new SpaceLeavesButtonAlone(pushButton1_, Space_Clear_Enable);
    new KeyWatcher(
        this,
        [this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                SpaceKeyState::SawSpaceBar(true, key->nativeScanCode());
            Event_KeyDown(key->text());
        },
        [this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                SpaceKeyState::SawSpaceBar(false, key->nativeScanCode());
            Event_KeyUp(key->text());
        });
    timer3_->SetAction([this] { Timer3_Space_Longpress_Action(); });
    timer4_->SetAction([this] { Timer4_KEYUP_Action(); });
}

bool Window1::Event_KeyDown(const QString& key)
{
    if (!key.isEmpty() && key.at(0).unicode() == 32 && !Key_Space) {
        Key_Space = true;
        DebugLog(QStringLiteral("Space pressed"));
        if (Space_Clear_Enable)
            PushButton1_Clear_MIDI_Action(); // the same emptying as the Clear button
        Timer3_Space_Longpress().setRunMode(Timer::RunMode::Once);
    }
    Timer4_KEYUP().setRunMode(Timer::RunMode::Repeating);
    return false; // the key goes on to the widget
}

void Window1::Event_KeyUp(const QString&)
{
}

void Window1::Timer3_Space_Longpress_Action()
{
    if (!Key_Space)
        return;
    DebugLog(QStringLiteral("space longpressed"));
    if (Space_Longpress_Exit_Enable)
        QCoreApplication::exit(0);
}

void Window1::Timer4_KEYUP_Action()
{
    if (SpaceKeyState::IsDown())
        return;
    Timer4_KEYUP().setRunMode(Timer::RunMode::Off);
    Key_Space = false;
    DebugLog(QStringLiteral("space released"));
}
