#include "commands/KeyWatcher.h"

#include <QKeyEvent>
#include <QWidget>

KeyWatcher::KeyWatcher(QWidget* window, std::function<void(QKeyEvent*)> onPress, std::function<void(QKeyEvent*)> onRelease)
    : QObject(window)
    , onPress_(std::move(onPress))
    , onRelease_(std::move(onRelease))
{
}

KeyWatcher::~KeyWatcher() = default;

void KeyWatcher::Observe(QObject* receiver, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !receiver->isWidgetType())
        return;
    // A window's watchers are its children, in the order they were made.
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    for (KeyWatcher* watcher : window->findChildren<KeyWatcher*>(Qt::FindDirectChildrenOnly)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (press)
            watcher->onPress_(key);
        else
            watcher->onRelease_(key);
    }
}
