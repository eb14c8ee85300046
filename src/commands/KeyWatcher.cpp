#include "commands/KeyWatcher.h"

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace {

QList<KeyWatcher*>& Watchers()
{
    static QList<KeyWatcher*> watchers;
    return watchers;
}

} // namespace

KeyWatcher::KeyWatcher(QWidget* window, std::function<void(QKeyEvent*)> onPress, std::function<void(QKeyEvent*)> onRelease)
    : QObject(window)
    , window_(window)
    , onPress_(std::move(onPress))
    , onRelease_(std::move(onRelease))
{
    Watchers().append(this);
}

KeyWatcher::~KeyWatcher()
{
    Watchers().removeOne(this);
}

void KeyWatcher::Observe(QObject* receiver, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !receiver->isWidgetType())
        return;
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    for (KeyWatcher* watcher : std::as_const(Watchers())) {
        if (watcher->window_ != window)
            continue;
        auto* key = static_cast<QKeyEvent*>(event);
        if (press)
            watcher->onPress_(key);
        else
            watcher->onRelease_(key);
    }
}
