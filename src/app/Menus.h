#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// The program's one menu bar, owned by the application and shown by the main
// window: a hidden File menu with Quit, the Settings menu with its three
// options, and a hidden Help menu with About. Menus and items carry their
// names as objectName and are found by name; a change to an item is seen
// wherever the bar is shown.
class Menus : public QObject {
    Q_OBJECT
public:
    Menus();
    ~Menus() override;

    // The menu or item with that name, or nullptr.
    QMenu* MenuNamed(const QString& name) const;
    QAction* ActionNamed(const QString& name) const;
    // Removes the item with that name from every bar that shows it.
    void RemoveItem(const QString& name);

    const std::vector<std::unique_ptr<QMenu>>& TopLevelMenus() const { return menus_; }
    // Adds the top-level menus to a window's bar.
    void InstallOn(QMenuBar* bar) const;

private:
    QMenu* AddTopLevelMenu(const QString& name, const QString& text);
    QAction* AddItem(const QString& menuName, const QString& name, const QString& text);
    void BuildFileMenu();
    void BuildSettingsMenu();
    void BuildHelpMenu();

    std::vector<std::unique_ptr<QMenu>> menus_;
    // macOS: the application's own menu bar (a bar without a parent window).
    std::unique_ptr<QMenuBar> applicationBar_;
};
