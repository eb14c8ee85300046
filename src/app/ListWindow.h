#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "app/DataListPanel.h"
#include "commands/SaveCommands.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"

class Capture;
class DataListView;
class DetailsCommands;
class FilterCommands;
class FilterOptions;
class FindCommands;
class ListMenus;
class NoticeLine;
class QGroupBox;
class QVBoxLayout;

// A resizable window the program adds around a data list (a file's window,
// a list window of the live capture): the "MIDI Data" box titled with its
// counts, the list with a notice line over it, and everything the data
// list's menu holds, the filter its own (it lasts while the window is open).
// It deletes itself when closed; Ctrl+W closes it too.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    struct Platform {
        SaveCommands::ChooseFile chooseFile; // none: the platform's save dialog
        SaveCommands::Report report;         // none: a message box
    };

    ~ListWindow() override;

    DataListView* DataList() const { return dataList_; }
    QGroupBox* DataBox() const { return dataBox_; }
    NoticeLine& Notice() { return *notice_; }
    SaveCommands& Saving() { return panel_->Saving(); }
    DetailsCommands& Inspecting() { return panel_->Inspecting(); }
    FilterCommands& FilterWindow() { return panel_->FilterWindow(); }
    FilterOptions& Filter() { return panel_->Filter(); }
    FindCommands& Finding() { return panel_->Finding(); }
    ListMenus& RightClickMenus() { return panel_->RightClickMenus(); }

protected:
    // Its objects are named from `name` ("File": "FileWindow", "FileData",
    // "FileDataList"); `listName` is what a screen reader calls the list,
    // apart from the live window's.
    ListWindow(const QString& title, const QString& name, const QString& listName);

    // Shows `parts.capture` in DataList(), filtered by OwnOptions() (`parts` names both).
    void ShowCapture(DataListPanel::Parts parts);
    // The window's own options, where its filter is kept.
    Options& OwnOptions() { return ownOptions_; }
    QVBoxLayout& BoxLayout() { return *boxLayout_; }

private:
    void ShowTitle();

    Capture* capture_ = nullptr;
    PreferencesStore ownStore_; // never opened: the filter lives while the window does
    Options ownOptions_ { ownStore_ };
    QGroupBox* dataBox_ = nullptr;
    QVBoxLayout* boxLayout_ = nullptr;
    DataListView* dataList_ = nullptr;
    NoticeLine* notice_ = nullptr;
    std::unique_ptr<DataListPanel> panel_;
};
