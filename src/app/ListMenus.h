#pragma once

#include <QList>
#include <functional>

class DataListView;
class FilterCommands;
class FilterOptions;
class FindCommands;
class DetailsCommands;
class ListOptions;
class QAbstractScrollArea;
class QAction;
class QMenu;
class QWidget;
class SaveCommands;
class TimelineCommands;

// The data list menu's commands that the program's window gives (each none
// where it is not in a window's menu).
struct CaptureCommands {
    // "Open…": asks for files to open, each in a window of its own (the dialog over the given window).
    std::function<void(QWidget*)> open;
    // "New List Window": the live capture in a window of its own.
    std::function<void()> newListWindow;
    // "Captures…": the captures kept.
    std::function<void()> captures;
    // "Save Capture As…": the file the capture is in, written up to now.
    std::function<QString()> captureFile;
    // "Pause Capture".
    std::function<bool()> paused;
    std::function<void(bool)> setPaused;
    // "Send…": the Send window, whose "Send Chosen Row" sends the row chosen in the list given.
    std::function<void(const DataListView&)> send;
};

// What the data list's menu gives commands to.
struct DataListCommands {
    FilterOptions& filter;
    FilterCommands& filterWindow;
    FindCommands& find;
    ListOptions& listOptions;
    SaveCommands& save;
    DetailsCommands& inspect;
    CaptureCommands capture;
    // "Timeline…": the list's capture against time, with its statistics.
    TimelineCommands* timeline = nullptr;
};

// The lists' right-click menus. The device list's (where the window has
// one) holds "Rescan Devices" (F5 anywhere in `window`), which runs
// `rescan`, then `aboutAndQuit` (none where the platform has an application
// menu). The data list's holds the commands for what was captured:
// inspecting the row, following new rows, the three "Hide" options,
// "Readable Colours", the filter and find, opening files, copying and
// saving, sending; then `aboutAndQuit`. Their shortcuts (Ctrl+I, Ctrl+L,
// Ctrl+F, Ctrl+G, Ctrl+O, Ctrl+N, Ctrl+S, Ctrl+Shift+S, Ctrl+T) work
// anywhere in `window`.
class ListMenus {
public:
    ListMenus(QWidget& window, QAbstractScrollArea* deviceList, DataListView& dataList, const DataListCommands& commands,
        const std::function<void()>& rescan, const QList<QAction*>& aboutAndQuit);

    QMenu* DeviceListMenu() const { return deviceListMenu_; }
    QMenu* DataListMenu() const { return dataListMenu_; }
    // "Capture", for the window's menu bar: the data list's commands, on the chosen row.
    QMenu* BarMenu() const { return barMenu_; }
    // The data list's items, by their object names.
    QAction* Item(const char* objectName) const;
    // Shows the options as they are now (after they were restored).
    void Refresh() { PrepareDataListMenu(-1); }

private:
    void BuildDeviceListMenu(QAbstractScrollArea& deviceList, const std::function<void()>& rescan, const QList<QAction*>& aboutAndQuit);
    void BuildDataListMenu(const QList<QAction*>& aboutAndQuit);
    void BuildBarMenu();
    // Before the data list's menu shows: the checkmarks and what applies to `row`.
    void PrepareDataListMenu(int row);
    // Copy All Rows and Save Rows As… only where there is a row.
    void EnableSaving();

    QWidget& window_;
    DataListView& dataList_;
    DataListCommands commands_;
    QMenu* deviceListMenu_ = nullptr;
    QMenu* dataListMenu_ = nullptr;
    QMenu* barMenu_ = nullptr;
    int menuRow_ = -1; // the row the data list's menu was opened on
};
