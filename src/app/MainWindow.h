#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "about/AboutDialog.h"
#include "app/DataListPanel.h"
#include "app/FileOpener.h"
#include "app/LiveListWindow.h"
#include "app/ListMenus.h"
#include "app/Menus.h"
#include "capture/MidiMonitor.h"
#include "commands/FilterOptions.h"
#include "commands/ListOptions.h"
#include "commands/FilterCommands.h"
#include "commands/FindCommands.h"
#include "commands/DetailsCommands.h"
#include "commands/SaveCommands.h"
#include "commands/SendCommands.h"
#include "commands/SettingsCommands.h"
#include "commands/SpaceBarCommands.h"
#include "core/PlatformFlavour.h"
#include "display/DeviceListView.h"
#include "midi/SetupWatcher.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"

class CapturesCommands;
class DataListView;
class CaptureFolder;
class LiveCaptureFile;
class NoticeLine;

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;

// What the main window's parts ask of the platform; tests pass fakes.
struct WindowPlatform {
    InputDeviceCounter countInputDevices = SystemInputDeviceCount;
    // Under "mac": the client of the system's MIDI service that hears of set-up changes.
    SetupWatcher::Factory watchSetup = SetupWatcher::Make;
    SpaceKeyState::PlatformQuery askSpaceKey = AskPlatformIfSpaceIsDown;
    // Where a save goes (none: the platform's save dialog).
    SaveCommands::ChooseFile chooseFile;
    // How a failed save is told (none: a message box).
    SaveCommands::Report report;
    // Which files "Open…" opens (none: the platform's open dialog).
    FileOpener::ChooseFiles chooseFilesToOpen;
    // Which file "Send File…" sends (none: the platform's open dialog).
    SendCommands::ChooseFile chooseFileToSend;
};

// The main window: the MIDI input devices at the top, the received messages
// below. It holds the controls and wires the parts that do the work: the
// MidiMonitor it shows, the options kept between runs, the commands behind
// the menus and keys, and the About window it opens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 600;
    static constexpr int kContentHeight = 537;

    // Shows `menus` in its menu bar; follows the application's activity.
    MainWindow(PlatformFlavour flavour, Menus& menus, PortMidiThread::Polling polling = PortMidiThread::Polling::OwnThread,
        WindowPlatform platform = {});
    ~MainWindow() override;

    // The set-up watcher, under "mac" only (else none).
    SetupWatcher* Watcher() const { return watcher_.get(); }

    PlatformFlavour Flavour() const { return flavour_; }
    // The devices, what they sent, and the timers that read them.
    MidiMonitor& Monitor() { return *monitor_; }
    // The space bar's commands and their two options.
    SpaceBarCommands& SpaceBar() { return *spaceBar_; }
    // The options and the window position, kept between runs.
    PreferencesStore& Store() { return preferences_; }
    Options& UserOptions() { return options_; }
    // The Settings menu's commands.
    SettingsCommands& Settings() { return *settings_; }
    // The data list menu's options and commands, and the lists' menus.
    DataListPanel& DataListCommands() { return *panel_; }
    FilterOptions& Filter() { return panel_->Filter(); }
    SaveCommands& Saving() { return panel_->Saving(); }
    DetailsCommands& Inspecting() { return panel_->Inspecting(); }
    FilterCommands& FilterWindow() { return panel_->FilterWindow(); }
    FindCommands& Finding() { return panel_->Finding(); }
    ListMenus& RightClickMenus() { return panel_->RightClickMenus(); }
    // Opens MIDI and SysEx files in windows of their own.
    FileOpener& Files() { return *files_; }
    // "Send…": what a person sends to a device.
    SendCommands& Sending() { return *send_; }
    // The live capture's file (none before Open).
    LiveCaptureFile* CaptureFile() { return captureFile_.get(); }
    const CaptureFolder* CapturesFolder() const { return captureFolder_.get(); }
    // The line over the data list's bottom edge (the capture file's troubles).
    NoticeLine& Notice() { return *notice_; }
    void OpenFiles(const QStringList& paths) { files_->Open(paths, this); }
    // "New List Window": the live capture in a resizable window of its own,
    // where the last one was left or beside this window, the next cascaded
    // from the last one open.
    LiveListWindow* NewListWindow();
    // The list windows still open, oldest first.
    QList<LiveListWindow*> ListWindows() const;
    // Under Windows with the option on: the devices are given back while
    // another application is active, and taken again when this one is.
    void ReleaseDevices();
    void ReacquireDevices();

    // The controls, with the object names outside tools and tests find them by.
    QGroupBox* InputsBox() const { return inputsBox_; }
    DeviceListView* DeviceList() const { return deviceList_; }
    QGroupBox* DataBox() const { return dataBox_; }
    QPushButton* ClearButton() const { return clearButton_; }
    DataListView* DataList() const { return dataList_; }
    // The area the controls are placed in (the window without its menu bar).
    QWidget* Content() const { return centralWidget(); }

    // The menus it shows, and their items.
    const Menus& MenuBarMenus() const { return menus_; }
    QMenu* HelpMenu() const { return menus_.HelpMenu(); }
    QAction* AboutItem() const { return menus_.AboutItem(); }
    QMenu* SettingsMenu() const { return menus_.SettingsMenu(); }
    QAction* ReleaseDevicesItem() const { return menus_.ReleaseDevicesItem(); }
    QAction* SpaceLongpressExitItem() const { return menus_.SpaceLongpressExitItem(); }
    QAction* SpaceClearItem() const { return menus_.SpaceClearItem(); }
    QMenu* FileMenu() const { return menus_.FileMenu(); }
    QAction* QuitItem() const { return menus_.QuitItem(); }

    // Handlers.
    void Open();
    void ClearData();
    // "MIDI Data", or "MIDI Data (showing 1,234 of 56,789)" while the filter hides anything.
    void ShowDataTitle();

    // Opens the About window, or brings it to the front.
    void ShowAbout();
    // The open About window, or nullptr.
    AboutDialog* About() const { return about_; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls(WindowPlatform& platform);
    // What the data list's menu does in this window and in its list windows.
    CaptureCommands LiveCaptureCommands();
    void OpenSetupClient();
    void LayoutStep();
    void RestoreStoredOptionsAndPlacement();
    void ShowDeviceList(const QStringList& shown);
    // Writes the capture to a file of the Captures folder from now on; the
    // captures a crash left open are shown first, each in a window of its own.
    void StartCaptureFile();
    // After each burst: the capture file's troubles said, memory kept small.
    void OnPublished();
    // The line over the list: the capture file's troubles, a pause.
    void ShowNotice();

public:
    // "Captures…", "Pause Capture", and the capture's file as written up to now ("Save Capture As…").
    void ShowCaptures();
    void SetPaused(bool paused);
    QString CaptureFileNow();
    CapturesCommands* Captures() { return captures_; }

private:
    void OnApplicationActivated();
    void OnApplicationDeactivated();

    const PlatformFlavour flavour_;
    Menus& menus_;
    QPointer<AboutDialog> about_; // deletes itself when closed
    MidiMonitor* monitor_ = nullptr;
    QPoint lastPosition_; // where the window was placed or last moved to

    SetupWatcher::Factory watchSetup_;
    std::unique_ptr<SetupWatcher> watcher_;
    PreferencesStore preferences_;
    Options options_ { preferences_ };
    SpaceBarCommands* spaceBar_ = nullptr;
    std::unique_ptr<SettingsCommands> settings_;
    std::unique_ptr<DataListPanel> panel_;
    FileOpener* files_ = nullptr;
    std::unique_ptr<SendCommands> send_; // goes before the options it stores its place in
    ListWindow::Platform listWindowPlatform_;
    QList<QPointer<LiveListWindow>> listWindows_;
    std::unique_ptr<CaptureFolder> captureFolder_;
    std::unique_ptr<LiveCaptureFile> captureFile_;
    CapturesCommands* captures_ = nullptr;
    std::optional<CaptureClock> pausedAt_; // while capture is paused: since when
    NoticeLine* notice_ = nullptr;
    QGroupBox* inputsBox_ = nullptr;
    DeviceListView* deviceList_ = nullptr;
    QGroupBox* dataBox_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    DataListView* dataList_ = nullptr;
};
