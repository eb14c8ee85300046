/*
 * Builds the File, Settings and Help menus with their items and adds them to menu bars. The
 * constructor creates each menu before its items and asks for the application bar last, as
 * InstallOn needs all three menus in place. The menus belong to this object, and bars only show
 * them.
 */
#include "app/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/PlatformMenus.h"

Menus::Menus()
{
    fileMenu_ = AddTopLevelMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    fileMenu_->menuAction()->setVisible(false);
    quit_ = AddItem(*fileMenu_, QStringLiteral("FileQuit"), QStringLiteral("&Quit"));
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // Cmd+Q on macOS
    quit_->setMenuRole(QAction::QuitRole);
    // Queued, so quit runs from the event loop once the menu or shortcut handling has returned.
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    settingsMenu_ = AddTopLevelMenu(QStringLiteral("Settings"), QStringLiteral("Settings"));
    spaceClear_ = AddItem(*settingsMenu_, QStringLiteral("Space_Clear"), QStringLiteral("Space Clear"));
    spaceLongpressExit_ = AddItem(*settingsMenu_, QStringLiteral("Space_Longpress_Exit"), QStringLiteral("Space Longpress Exit"));
    releaseDevices_ = AddItem(*settingsMenu_, QStringLiteral("Release_Devices"), QStringLiteral("Release MIDI Devices When Not Active "));
    // data() turns the QPointer into a plain pointer, so that the list has one element type.
    for (QAction* option : { spaceClear_, spaceLongpressExit_, releaseDevices_.data() })
        option->setCheckable(true);

    helpMenu_ = AddTopLevelMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"));
    helpMenu_->menuAction()->setVisible(false);
    about_ = AddItem(*helpMenu_, QStringLiteral("About"), QStringLiteral("&About..."));
    about_->setMenuRole(QAction::AboutRole);

    applicationBar_ = MakeApplicationMenuBar();
    if (applicationBar_)
        InstallOn(applicationBar_.get());
}

Menus::~Menus() = default;

std::unique_ptr<QMenu> Menus::AddTopLevelMenu(const QString& name, const QString& text)
{
    auto menu = std::make_unique<QMenu>(text);
    menu->setObjectName(name);
    // A bar lists actions, not menus, so the action carries the name too.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* Menus::AddItem(QMenu& menu, const QString& name, const QString& text)
{
    QAction* item = menu.addAction(text);
    item->setObjectName(name);
    // Keeps Qt on macOS from choosing a role by the item's text; Quit and About set their roles
    // afterwards.
    item->setMenuRole(QAction::NoRole);
    return item;
}

// The QPointer turns null with the deletion, so ReleaseDevicesItem() then gives none and a second
// call does nothing.
void Menus::RemoveReleaseDevicesItem()
{
    // Deleting the action takes it out of every menu and bar that shows it.
    delete releaseDevices_.data();
}

void Menus::InstallOn(QMenuBar* bar) const
{
    for (QMenu* menu : TopLevelMenus())
        bar->addMenu(menu);
}
