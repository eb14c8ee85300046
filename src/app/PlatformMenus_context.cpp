#include "app/PlatformMenus.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

std::unique_ptr<QMenuBar> MakeApplicationMenuBar()
{
    return nullptr;
}

void InstallListMenu(QWidget& window, QAction& about, QAction& quit, std::initializer_list<QAbstractScrollArea*> lists)
{
    auto* aboutItem = new QAction(QStringLiteral("About Orvelle MIDI Monitor"), &window);
    aboutItem->setObjectName(QStringLiteral("ListMenuAbout"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(aboutItem, &QAction::triggered, &about, &QAction::trigger);
    window.addAction(aboutItem);

    auto* menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("ListMenu"));
    menu->addAction(aboutItem);
    menu->addAction(&quit);
    for (QAbstractScrollArea* list : lists) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, menu,
            [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    }
}
