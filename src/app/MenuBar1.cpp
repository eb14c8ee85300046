/*
 * Keeps one process-wide set of top-level menus and adds them to whatever menu bar asks for them.
 * The constructor fills menus_ first and only then installs them on the application bar, because
 * InstallOn adds just what menus_ holds at that moment. Menus and items are looked up by
 * objectName, so those names tie the building code to the lookups and to removal.
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/PlatformMenus.h"

namespace {
MenuBar1* g_shared = nullptr;
}

MenuBar1& MenuBar1::Shared()
{
    if (!g_shared)
        g_shared = new MenuBar1;
    return *g_shared;
}

void MenuBar1::DestroyShared()
{
    // References handed out by Shared() dangle from here on. The null pointer makes the next
    // Shared() build a fresh set.
    delete g_shared;
    g_shared = nullptr;
}

MenuBar1::MenuBar1()
{
    // The order of these calls is the order in menus_, and so the order in the bar.
    BuildFileMenu();
    BuildSettingsMenu();
    BuildHelpMenu();
    applicationBar_ = MakeApplicationMenuBar();
    if (applicationBar_)
        InstallOn(applicationBar_.get());
}

MenuBar1::~MenuBar1() = default;

QMenu* MenuBar1::AddTopLevelMenu(const QString& name, const QString& text)
{
    auto menu = std::make_unique<QMenu>(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menus_.push_back(std::move(menu));
    return menus_.back().get();
}

QAction* MenuBar1::AddItem(const QString& menuName, const QString& name, const QString& text)
{
    // The menu must already have been added under menuName, since MenuNamed gives nullptr for an
    // unknown name.
    QAction* item = MenuNamed(menuName)->addAction(text);
    item->setObjectName(name);
    // Without NoRole, Qt on macOS may move an item to the application menu because of its text.
    item->setMenuRole(QAction::NoRole);
    return item;
}

void MenuBar1::BuildFileMenu()
{
    AddTopLevelMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"))->menuAction()->setVisible(false);
    QAction* quit = AddItem(QStringLiteral("FileMenu"), QStringLiteral("FileQuit"), QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // Cmd+Q on macOS
    quit->setMenuRole(QAction::QuitRole);
    // Queued, so quit runs from the event loop after the handling of the click or shortcut has
    // returned.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MenuBar1::BuildSettingsMenu()
{
    AddTopLevelMenu(QStringLiteral("Settings"), QStringLiteral("Settings"));
    const QString settings = QStringLiteral("Settings");
    AddItem(settings, QStringLiteral("Space_Clear"), QStringLiteral("Space Clear"))->setCheckable(true);
    AddItem(settings, QStringLiteral("Space_Longpress_Exit"), QStringLiteral("Space Longpress Exit"))->setCheckable(true);
    AddItem(settings, QStringLiteral("Release_Devices"), QStringLiteral("Release MIDI Devices When Not Active "))
        ->setCheckable(true);
}

void MenuBar1::BuildHelpMenu()
{
    AddTopLevelMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"))->menuAction()->setVisible(false);
    AddItem(QStringLiteral("HelpMenu"), QStringLiteral("About"), QStringLiteral("&About..."))
        ->setMenuRole(QAction::AboutRole);
}

QMenu* MenuBar1::MenuNamed(const QString& name) const
{
    for (const auto& menu : menus_)
        if (menu->objectName() == name)
            return menu.get();
    return nullptr;
}

QAction* MenuBar1::ActionNamed(const QString& name) const
{
    for (const auto& menu : menus_) {
        // A menu's own name is tested before its items, so "Settings" gives the menu's action.
        if (menu->objectName() == name)
            return menu->menuAction();
        for (QAction* item : menu->actions())
            if (item->objectName() == name)
                return item;
    }
    return nullptr;
}

void MenuBar1::RemoveItem(const QString& name)
{
    if (MenuNamed(name))
        return; // only items are removed; a menu's own action belongs to the menu
    // Deleting the action takes it out of every menu and bar that shows it.
    delete ActionNamed(name);
}

void MenuBar1::InstallOn(QMenuBar* bar) const
{
    // addMenu does not take ownership: menus_ keeps the menus, and several bars can show them.
    for (const auto& menu : menus_)
        bar->addMenu(menu.get());
}
