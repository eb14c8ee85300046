#include "app/Menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/PlatformMenus.h"

Menus::Menus()
{
    BuildFileMenu();
    BuildSettingsMenu();
    BuildHelpMenu();
    applicationBar_ = MakeApplicationMenuBar();
    if (applicationBar_)
        InstallOn(applicationBar_.get());
}

Menus::~Menus() = default;

QMenu* Menus::AddTopLevelMenu(const QString& name, const QString& text)
{
    auto menu = std::make_unique<QMenu>(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menus_.push_back(std::move(menu));
    return menus_.back().get();
}

QAction* Menus::AddItem(const QString& menuName, const QString& name, const QString& text)
{
    QAction* item = MenuNamed(menuName)->addAction(text);
    item->setObjectName(name);
    item->setMenuRole(QAction::NoRole);
    return item;
}

void Menus::BuildFileMenu()
{
    AddTopLevelMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"))->menuAction()->setVisible(false);
    QAction* quit = AddItem(QStringLiteral("FileMenu"), QStringLiteral("FileQuit"), QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // Cmd+Q on macOS
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Menus::BuildSettingsMenu()
{
    AddTopLevelMenu(QStringLiteral("Settings"), QStringLiteral("Settings"));
    const QString settings = QStringLiteral("Settings");
    AddItem(settings, QStringLiteral("Space_Clear"), QStringLiteral("Space Clear"))->setCheckable(true);
    AddItem(settings, QStringLiteral("Space_Longpress_Exit"), QStringLiteral("Space Longpress Exit"))->setCheckable(true);
    AddItem(settings, QStringLiteral("Release_Devices"), QStringLiteral("Release MIDI Devices When Not Active "))
        ->setCheckable(true);
}

void Menus::BuildHelpMenu()
{
    AddTopLevelMenu(QStringLiteral("HelpMenu"), QStringLiteral("&Help"))->menuAction()->setVisible(false);
    AddItem(QStringLiteral("HelpMenu"), QStringLiteral("About"), QStringLiteral("&About..."))
        ->setMenuRole(QAction::AboutRole);
}

QMenu* Menus::MenuNamed(const QString& name) const
{
    for (const auto& menu : menus_)
        if (menu->objectName() == name)
            return menu.get();
    return nullptr;
}

QAction* Menus::ActionNamed(const QString& name) const
{
    for (const auto& menu : menus_) {
        if (menu->objectName() == name)
            return menu->menuAction();
        for (QAction* item : menu->actions())
            if (item->objectName() == name)
                return item;
    }
    return nullptr;
}

void Menus::RemoveItem(const QString& name)
{
    if (MenuNamed(name))
        return; // only items are removed; a menu's own action belongs to the menu
    // Deleting the action takes it out of every menu and bar that shows it.
    delete ActionNamed(name);
}

void Menus::InstallOn(QMenuBar* bar) const
{
    for (const auto& menu : menus_)
        bar->addMenu(menu.get());
}
