/*
 * Supplies no application menu bar, and hands out About and Quit as items for other menus instead.
 */
#include "app/PlatformMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QWidget>

std::unique_ptr<QMenuBar> MakeApplicationMenuBar()
{
    return nullptr;
}

QList<QAction*> AboutAndQuitItems(QWidget& window, QAction& about, QAction& quit)
{
    auto* aboutItem = new QAction(QStringLiteral("About Orvelle MIDI Monitor"), &window);
    aboutItem->setObjectName(QStringLiteral("ListMenuAbout"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(aboutItem, &QAction::triggered, &about, &QAction::trigger);
    // Call this once per window: a second F1 action there would make the shortcut ambiguous.
    window.addAction(aboutItem);
    return { aboutItem, &quit };
}
