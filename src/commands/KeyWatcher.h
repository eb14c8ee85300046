#pragma once

#include <QObject>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

// Sees every key press and release meant for its window (its parent) or any
// widget in it, once each, before the widget does, and never consumes it: the
// window's key handlers run and the widgets still get their keys. The
// application hands each event over from its notify(), which runs once per
// event (a key event that a widget ignores travels on to its parents inside
// that one call).
class KeyWatcher : public QObject {
    Q_OBJECT
public:
    KeyWatcher(QWidget* window, std::function<void(QKeyEvent*)> onPress, std::function<void(QKeyEvent*)> onRelease);
    ~KeyWatcher() override;

    // Called by the application for every event it is about to deliver.
    static void Observe(QObject* receiver, QEvent* event);

private:
    std::function<void(QKeyEvent*)> onPress_;
    std::function<void(QKeyEvent*)> onRelease_;
};
