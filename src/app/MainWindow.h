#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "about/AboutDialog.h"
#include "core/PlatformFlavour.h"
#include "app/ListMenus.h"
#include "commands/HideOptions.h"
#include "commands/SaveCommands.h"
#include "commands/SettingsCommands.h"
#include "commands/SpaceBarCommands.h"
#include "display/MidiMonitor.h"
#include "prefs/Preferences.h"

class DataListView;
class Menus;
class SetupWatcher;
class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;

// What the main window's parts ask of the platform; tests pass fakes.
struct WindowPlatform {
    InputDeviceCounter countInputDevices = SystemInputDeviceCount;
    SpaceKeyState::PlatformQuery askSpaceKey = AskPlatformIfSpaceIsDown;
    // Where a save goes (none: the platform's save dialog).
    SaveCommands::ChooseFile chooseFile;
    // How a failed save is told (none: a message box).
    SaveCommands::Report report;
};

// The main window: the MIDI input devices at the top, the received messages
// below. It holds the controls and wires the parts that do the work: the
// MidiMonitor it shows, the space bar's commands, the Settings menu's
// commands, the stored options and the About window it opens.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 600;
    static constexpr int kContentHeight = 537;

    // Shows `menus` in its menu bar; follows the application's activity.
    MainWindow(PlatformFlavour flavour, Menus& menus, MidiInputThread::Polling polling = MidiInputThread::Polling::OwnThread,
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
    // The Settings menu's commands, and the device-release option.
    SettingsCommands& Options() { return *settings_; }
    // The data list menu's options and commands, and the lists' menus.
    HideOptions& Hidden() { return *hide_; }
    SaveCommands& Saving() { return *save_; }
    ListMenus& RightClickMenus() { return *listMenus_; }
    // Under Windows with the option on: the devices are given back while
    // another application is active, and taken again when this one is.
    void ReleaseDevices();
    void ReacquireDevices();

    // The controls (their object names are the designed ones).
    QGroupBox* InputsBox() const { return inputsBox_; }
    QListWidget* DeviceList() const { return deviceList_; }
    QGroupBox* DataBox() const { return dataBox_; }
    QPushButton* ClearButton() const { return clearButton_; }
    DataListView* DataList() const { return dataList_; }
    // The area the controls are placed in (the window without its menu bar).
    QWidget* Content() const { return centralWidget(); }

    // The menus and their items, looked up by their designed names.
    QMenu* HelpMenu() const;
    QAction* AboutItem() const;
    QMenu* SettingsMenu() const;
    QAction* ReleaseDevicesItem() const;
    QAction* SpaceLongpressExitItem() const;
    QAction* SpaceClearItem() const;
    QMenu* FileMenu() const;
    QAction* QuitItem() const;

    // Handlers.
    void Open();
    void ClearData();


    // Opens the About window, or brings it to the front.
    void ShowAbout();
    // The open About window, or nullptr.
    AboutDialog* About() const { return about_; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void AddListMenu();
    void OpenSetupClient();
    void LayoutStep();
    void RestoreStoredOptionsAndPlacement();
    void ShowDeviceList(const QStringList& shown);
    void OnApplicationActivated();
    void OnApplicationDeactivated();

    const PlatformFlavour flavour_;
    Menus& menus_;
    QPointer<AboutDialog> about_; // deletes itself when closed
    MidiMonitor* monitor_ = nullptr;
    QPoint lastPosition_; // where the window was placed or last moved to

    std::unique_ptr<SetupWatcher> watcher_;
    PreferencesStore preferences_;
    SpaceBarCommands* spaceBar_ = nullptr;
    std::unique_ptr<SettingsCommands> settings_;
    std::unique_ptr<HideOptions> hide_;
    std::unique_ptr<SaveCommands> save_;
    std::unique_ptr<ListMenus> listMenus_;
    QGroupBox* inputsBox_ = nullptr;
    QListWidget* deviceList_ = nullptr;
    QGroupBox* dataBox_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    DataListView* dataList_ = nullptr;
};
