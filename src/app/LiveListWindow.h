#pragma once

#include <QString>
#include <functional>

#include "app/ListWindow.h"

class Capture;
class LiveCaptureView;
class Options;

// "New List Window": the live capture in a resizable window of its own, for
// more rows in sight than the program's window holds. Rows arrive in it as
// in the live list, with the data list's whole menu; its filter is its own,
// starting as the live list's, so that two windows can show two sides of
// one capture. Its Clear empties the capture, as the program's does.
class LiveListWindow : public ListWindow {
    Q_OBJECT
public:
    // What it does as the program's window does.
    struct Commands {
        std::function<void(QWidget*)> open;
        std::function<void()> newListWindow;
        std::function<void()> captures;
        std::function<QString()> captureFile;
        std::function<bool()> paused;
        std::function<void(bool)> setPaused;
        std::function<void()> clear;
    };

    LiveListWindow(Capture& live, Options& programOptions, Commands commands, Platform platform = {});
    ~LiveListWindow() override;

    LiveCaptureView& LiveView() { return *view_; }

    // Where the last one was left, or beside `beside`.
    void Place(const QWidget& beside);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Options& programOptions_;
    LiveCaptureView* view_ = nullptr;
};
