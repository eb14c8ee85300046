#include "commands/SpaceBarCommands.h"

#include <QKeyEvent>
#include <QWidget>

#include "commands/KeyWatcher.h"
#include "core/DebugLog.h"
#include "prefs/Options.h"

namespace {

constexpr int kLongPressMs = 1000;
constexpr int kReleasePollMs = 20;

// With "Space Clear" on, the space press has already emptied the list; the
// Clear button, when Tab gave it the focus, must not empty it again at the
// release and take with it what arrived while the key was held.
class SpaceLeavesButtonAlone : public QObject {
public:
    SpaceLeavesButtonAlone(QWidget* button, const SpaceBarCommands& commands)
        : QObject(button)
        , commands_(commands)
    {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return key && commands_.ClearsOnPress() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }

private:
    const SpaceBarCommands& commands_;
};

} // namespace

SpaceBarCommands::SpaceBarCommands(const Options& options, std::function<void()> clear, std::function<void()> quit,
    SpaceKeyState::PlatformQuery askPlatform, QObject* parent)
    : QObject(parent)
    , options_(options)
    , clear_(std::move(clear))
    , quit_(std::move(quit))
    , spaceKey_(std::move(askPlatform))
{
    longPressTimer_ = new Timer(Timer::RunMode::Off, kLongPressMs, this);
    longPressTimer_->setObjectName(QStringLiteral("Timer3_Space_Longpress"));
    longPressTimer_->SetAction([this] { OnLongPressTimer(); });
    releasePollTimer_ = new Timer(Timer::RunMode::Off, kReleasePollMs, this);
    releasePollTimer_->setObjectName(QStringLiteral("Timer4_KEYUP"));
    releasePollTimer_->SetAction([this] { OnReleasePoll(); });
}

void SpaceBarCommands::Watch(QWidget* window, QWidget* clearButton)
{
    new SpaceLeavesButtonAlone(clearButton, *this);
    new KeyWatcher(
        window,
        [this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                spaceKey_.SawSpaceBar(true, key->nativeScanCode());
            OnKeyDown(key->text(), key->isAutoRepeat());
        },
        [this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                spaceKey_.SawSpaceBar(false, key->nativeScanCode());
            OnKeyUp(key->text());
        });
}

bool SpaceBarCommands::OnKeyDown(const QString& text, bool autoRepeat)
{
    if (!text.isEmpty() && text.at(0).unicode() == 32 && !spaceDown_) {
        spaceDown_ = true;
        DebugLog(QStringLiteral("Space pressed"));
        if (options_.SpaceClear())
            clear_(); // the same emptying as the Clear button
        longPressTimer_->setRunMode(Timer::RunMode::Once);
    }
    // Another key held down repeats 25 times a second (and goes on
    // repeating where its release never came: one that closed a dialog
    // with its press, its release sent to the dialog). The poll saw the space
    // bar up at that key's first press; each repeat would only say so again.
    if (!autoRepeat || spaceDown_)
        releasePollTimer_->setRunMode(Timer::RunMode::Repeating);
    return false; // the key goes on to the widget
}

bool SpaceBarCommands::ClearsOnPress() const
{
    return options_.SpaceClear();
}

void SpaceBarCommands::OnKeyUp(const QString&)
{
}

void SpaceBarCommands::OnLongPressTimer()
{
    if (!spaceDown_)
        return;
    DebugLog(QStringLiteral("space longpressed"));
    if (options_.SpaceLongpressExit())
        quit_();
}

void SpaceBarCommands::OnReleasePoll()
{
    if (spaceKey_.IsDown())
        return;
    releasePollTimer_->setRunMode(Timer::RunMode::Off);
    spaceDown_ = false;
    DebugLog(QStringLiteral("space released"));
}
