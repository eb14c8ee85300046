#pragma once

#include <QAccessibleWidget>
#include <QList>

class QAction;
class QMenuBar;

// What a screen reader finds of a menu bar: its menus that are shown, and
// nothing of the ones the bar keeps hidden (File and Help where About and
// Quit are reached from the lists' menus instead). Each shown menu is an item
// (MenuBarItemAccessible) whose child is the menu itself.
class MenuBarAccessible : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(QMenuBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;


private:
    QMenuBar* Bar() const;
    QList<QAction*> ShownMenus() const;
};
