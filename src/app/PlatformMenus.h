#pragma once

#include <initializer_list>
#include <memory>

class QAbstractScrollArea;
class QAction;
class QMenuBar;
class QWidget;

// Where About and Quit are found, per platform (PlatformMenus_<platform>.cpp).

// macOS: a menu bar without a window, shown whenever the application is in
// front, which carries About and Quit to the application menu. Elsewhere none.
std::unique_ptr<QMenuBar> MakeApplicationMenuBar();

// macOS shows About and Quit in its application menu. Elsewhere the File and
// Help menus stay hidden as designed, and both are reached from a
// right-click on any of `lists`; F1 opens About from anywhere in `window`.
void InstallListMenu(QWidget& window, QAction& about, QAction& quit, std::initializer_list<QAbstractScrollArea*> lists);
