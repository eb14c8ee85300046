#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

// The program's one menu bar, owned by the application and shown by the main
// window: a hidden File menu with Quit, the Settings menu with its three
// options, and a hidden Help menu with About. Menus and items carry the
// names outside tools and tests find them by as objectName; a change to an
// item is seen wherever the bar is shown.
class Menus : public QObject {
    Q_OBJECT
public:
    Menus();
    ~Menus() override;

    QMenu* FileMenu() const { return fileMenu_.get(); }
    QAction* QuitItem() const { return quit_; }
    QMenu* SettingsMenu() const { return settingsMenu_.get(); }
    QAction* SpaceClearItem() const { return spaceClear_; }
    QAction* SpaceLongpressExitItem() const { return spaceLongpressExit_; }
    // None once removed (under "mac").
    QAction* ReleaseDevicesItem() const { return releaseDevices_; }
    QMenu* HelpMenu() const { return helpMenu_.get(); }
    QAction* AboutItem() const { return about_; }

    // Takes "Release MIDI Devices When Not Active " out of every bar that shows it.
    void RemoveReleaseDevicesItem();

    // The top-level menus, in the bar's order.
    std::vector<QMenu*> TopLevelMenus() const { return { FileMenu(), SettingsMenu(), HelpMenu() }; }
    // Adds the top-level menus to a window's bar.
    void InstallOn(QMenuBar* bar) const;

private:
    static std::unique_ptr<QMenu> AddTopLevelMenu(const QString& name, const QString& text);
    static QAction* AddItem(QMenu& menu, const QString& name, const QString& text);

    std::unique_ptr<QMenu> fileMenu_;
    std::unique_ptr<QMenu> settingsMenu_;
    std::unique_ptr<QMenu> helpMenu_;
    QAction* quit_ = nullptr;
    QAction* spaceClear_ = nullptr;
    QAction* spaceLongpressExit_ = nullptr;
    QPointer<QAction> releaseDevices_;
    QAction* about_ = nullptr;
    // macOS: the application's own menu bar (a bar without a parent window).
    std::unique_ptr<QMenuBar> applicationBar_;
};
