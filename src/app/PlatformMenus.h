#pragma once

#include <QList>
#include <memory>

class QAction;
class QMenuBar;
class QWidget;

// Where About and Quit are found, per platform (PlatformMenus_<platform>.cpp).

// macOS: a menu bar without a window, shown whenever the application is in
// front, which carries About and Quit to the application menu. Elsewhere none.
std::unique_ptr<QMenuBar> MakeApplicationMenuBar();

// macOS shows About and Quit in its application menu: none. Elsewhere the
// File and Help menus stay hidden (the bar shows Settings alone), and the lists' right-click
// menus end with these two items: "About Orvelle MIDI Monitor", which F1
// triggers anywhere in `window`, and `quit`.
QList<QAction*> AboutAndQuitItems(QWidget& window, QAction& about, QAction& quit);
