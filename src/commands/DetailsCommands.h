#pragma once

#include <QObject>
#include <QString>

class DataListView;
class DetailsWindow;
class Capture;
class Options;
class QAction;
class QTimer;
class QWidget;

// Opens the inspector ("Inspect…", Ctrl+I, a double-click or Enter on a row)
// and keeps it current while it shows: the selected row's message, or the
// newest row's while none is selected; each device's timing and each
// channel's state as rows arrive. It refreshes when rows are published (at
// most every kRefreshMs) and when a timing line would change on its own (an
// active sensing timeout, a clock stopping), and not otherwise: an idle
// program with the inspector open does not wake. Rows the list does not
// scroll to (a clock's ticks, active sensing) are shown at most every
// kQuietRefreshMs, with the timing lines' own change where it comes first:
// their figures are counted by the second, and a running clock is nothing
// to redraw five times a second. Where the inspector was
// left is stored under its own keys.
class DetailsCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 200;
    static constexpr int kQuietRefreshMs = 1000;

    // `placeKeptIn`: where the inspector's place is kept between runs (the
    // live window's); none for a file's window, whose inspector opens beside it.
    DetailsCommands(QWidget& window, Capture& capture, DataListView& dataList, Options* placeKeptIn);
    ~DetailsCommands() override;

    // "Inspect…": Ctrl+I anywhere in the window (and in the inspector).
    QAction* InspectItem() const { return inspectItem_; }
    // Shows the inspector on `row` (chosen in the list), or on the selected
    // row, or the newest, when `row` is -1.
    void Inspect(int row = -1);
    DetailsWindow& Window() const { return *inspector_; }
    // Refreshes every part now (tests call it instead of waiting).
    void Refresh();

private:
    void RefreshAfterPublish();
    // Every part when `message`, else the message only where it may have changed.
    void RefreshParts(bool message);
    void RefreshMessage();
    void RefreshLive();
    void ScheduleRefresh();
    void OnNextChange();
    void ArmNextChange();
    void Place();

    QWidget& window_;
    Capture& capture_;
    DataListView& dataList_;
    Options* placeKeptIn_;
    DetailsWindow* inspector_ = nullptr;
    QAction* inspectItem_ = nullptr;
    QTimer* refresh_ = nullptr;    // rows were published: refresh soon
    QTimer* nextChange_ = nullptr; // a timing line changes on its own then
    bool placed_ = false;
    bool lastWasIncompleteSysEx_ = false;
    bool rowsPending_ = false;       // rows were published since the last refresh
    int shownScrollTarget_ = -1;     // the view's last row to scroll to, at the last refresh
};
