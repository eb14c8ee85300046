#include "app/PlatformMenus.h"

#include <QMenuBar>

std::unique_ptr<QMenuBar> MakeApplicationMenuBar()
{
    return std::make_unique<QMenuBar>(nullptr);
}

// The application menu has About and Quit already.
QList<QAction*> AboutAndQuitItems(QWidget&, QAction&, QAction&)
{
    return {};
}
