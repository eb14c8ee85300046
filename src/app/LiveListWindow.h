#pragma once

#include <QString>
#include <functional>

#include "app/ListMenus.h"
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
    // `commands` as the program's window has them; `clearCapture` is its Clear.
    LiveListWindow(Capture& live, Options& programOptions, CaptureCommands commands, std::function<void()> clearCapture, Platform platform = {});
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
