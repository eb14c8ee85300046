#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "commands/SaveCommands.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"

class DataListPanel;
class DataListView;
class DetailsCommands;
class FilterCommands;
class FilterOptions;
class FindCommands;
class ListMenus;
class NoticeLine;
class QGroupBox;
class StoredCapture;

// A window of its own for a file opened (a MIDI file or a SysEx file): its
// rows in the data list's columns, with the data list's menu: the
// inspector, the filter, find, copying and the saves. Its filter is its own
// (everything shown at first) and lasts while it is open; the folder saves go to, "Readable Colours",
// and where the window and its inspector were left are the program's. It
// deletes itself when closed (Ctrl+W closes it too).
class FileWindow : public QWidget {
    Q_OBJECT
public:
    struct Platform {
        SaveCommands::ChooseFile chooseFile; // none: the platform's save dialog
        SaveCommands::Report report;         // none: a message box
    };

    // `open` is what "Open…" does; a capture a crash left open is `recovered`.
    FileWindow(std::unique_ptr<StoredCapture> capture, const QString& path, Options& programOptions, std::function<void(QWidget*)> open,
        Platform platform = {}, bool recovered = false);
    ~FileWindow() override;

    const QString& Path() const { return path_; }
    StoredCapture& Capture() { return *capture_; }
    DataListView* DataList() const { return dataList_; }
    QGroupBox* DataBox() const { return dataBox_; }
    SaveCommands& Saving();
    DetailsCommands& Inspecting();
    FilterCommands& FilterWindow();
    FilterOptions& Filter();
    FindCommands& Finding();
    ListMenus& RightClickMenus();

    // Where it was left last time, or beside `beside`.
    void Place(const QWidget& beside);
    // Says, in a line over the list, what of the file was lost (a sentence each).
    void SayLost(const QStringList& lost);
    NoticeLine& Notice() { return *notice_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowTitle();

    std::unique_ptr<StoredCapture> capture_;
    QString path_;
    Options& programOptions_;
    PreferencesStore ownStore_; // never opened: the filter lives while the window does
    Options ownOptions_ { ownStore_ };
    QGroupBox* dataBox_ = nullptr;
    DataListView* dataList_ = nullptr;
    NoticeLine* notice_ = nullptr;
    std::unique_ptr<DataListPanel> panel_;
};
