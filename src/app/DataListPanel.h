#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "app/ListMenus.h"
#include "commands/SaveCommands.h"

class Capture;
class DataListView;
class DetailsCommands;
class FilterCommands;
class FilterOptions;
class FindCommands;
class ListMenus;
class Options;
class QAbstractScrollArea;
class QAction;
class QWidget;
class ListOptions;
class TimelineCommands;

// A data list and everything behind it, built the same for the live window
// and a file's window: the list's model over the capture's view, its
// columns fitted to their texts, the filter and its stored options,
// "Readable Colours", the saves, the inspector, the filter and find
// windows, the timeline, and the lists' right-click menus.
class DataListPanel {
public:
    struct Parts {
        Capture& capture;
        DataListView& list;
        // Where the filter is kept: the program's options, or a window's own.
        Options& filterOptions;
        // The program's options: "Readable Colours", the folder saves go to, where the inspector was left.
        Options& programOptions;
        SaveCommands::ChooseFile chooseFile; // none: the platform's save dialog
        SaveCommands::Report report;         // none: a message box
        // "Open…", and where they apply "New List Window", "Captures…", "Save Capture As…", "Pause Capture".
        CaptureCommands commands;
        // The window's device list, which gets "Rescan Devices" (none for a file's window).
        QAbstractScrollArea* deviceList = nullptr;
        std::function<void()> rescan {};
        QList<QAction*> aboutAndQuit {};
        // The live window's inspector opens where it was left; a file's opens beside its window.
        bool inspectorKeepsPlace = false;
        // What the timeline's title calls the capture, and whether it is the live one (whose end it follows).
        QString captureName = QStringLiteral("Live MIDI Data");
        bool live = true;
    };

    DataListPanel(QWidget& window, Parts parts);
    ~DataListPanel();
    DataListPanel(const DataListPanel&) = delete;
    DataListPanel& operator=(const DataListPanel&) = delete;

    // Shows the options as they are stored now (after they were restored).
    void ApplyOptions();

    FilterOptions& Filter() { return *filter_; }
    SaveCommands& Saving() { return *save_; }
    DetailsCommands& Inspecting() { return *inspect_; }
    FilterCommands& FilterWindow() { return *filterWindow_; }
    FindCommands& Finding() { return *find_; }
    TimelineCommands& Timeline() { return *timeline_; }
    ListMenus& RightClickMenus() { return *listMenus_; }

private:
    std::unique_ptr<FilterOptions> filter_;
    std::unique_ptr<ListOptions> listOptions_;
    std::unique_ptr<SaveCommands> save_;
    std::unique_ptr<DetailsCommands> inspect_;
    std::unique_ptr<TimelineCommands> timeline_;
    FilterCommands* filterWindow_ = nullptr; // owned by the window, as their windows are
    FindCommands* find_ = nullptr;
    std::unique_ptr<ListMenus> listMenus_;
};
