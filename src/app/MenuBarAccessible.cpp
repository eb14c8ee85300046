/*
 * Presents a menu bar to Qt's accessibility layer as the list of its visible menus. That list is
 * gathered afresh for each request, so child indexes follow menus as they are shown or hidden.
 * Each visible action gets one registered item interface, which leads down to its menu and back up
 * to the bar.
 */
#include "app/MenuBarAccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace {

// One shown menu of a bar, as Qt's own bar items are: a menu item that opens
// its menu when pressed.
class MenuBarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(QMenuBar* bar, QAction* item)
        : bar_(bar)
        , item_(item)
    {
    }

    // Both pointers turn null when their object is destroyed, so an interface that outlives the
    // bar or the action reports itself invalid.
    bool isValid() const override { return bar_ && item_; }
    QObject* object() const override { return item_; }
    QWindow* window() const override { return bar_ && bar_->window() ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Menu() ? QAccessible::queryAccessibleInterface(Menu()) : nullptr;
    }
    int childCount() const override { return Menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && Menu() && child->object() == Menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!item_ || kind != QAccessible::Name)
            return {};
        // Drops the mnemonic mark: "&File" is read as "File".
        return QString(item_->text()).remove(QLatin1Char('&'));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect inBar = bar_->actionGeometry(item_);
        // actionGeometry is relative to the bar, while accessibility rectangles are in screen
        // coordinates.
        return QRect(bar_->mapToGlobal(inBar.topLeft()), inBar.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.hasPopup = Menu() != nullptr;
        state.disabled = !item_ || !item_->isEnabled();
        state.focused = bar_ && bar_->activeAction() == item_;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is an untyped pointer, so the cast to the action base has to happen here; a
        // plain `this` would not point at that base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return { showMenuAction() }; }
    void doAction(const QString& action) override
    {
        // Activating the action in the bar opens its menu. Other action names are ignored.
        if (action == showMenuAction() && isValid())
            bar_->setActiveAction(item_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menu() const { return item_ ? item_->menu() : nullptr; }

    QPointer<QMenuBar> bar_;
    QPointer<QAction> item_;
};

} // namespace

MenuBarAccessible::MenuBarAccessible(QMenuBar* bar)
    : QAccessibleWidget(bar, QAccessible::MenuBar)
{
}

QMenuBar* MenuBarAccessible::Bar() const
{
    // The cast holds because the constructor accepts only a QMenuBar.
    return static_cast<QMenuBar*>(widget());
}

QList<QAction*> MenuBarAccessible::ShownMenus() const
{
    QList<QAction*> shown;
    // With File and Help hidden, Settings is child 0 of 1, although it is the second action in the
    // bar.
    for (QAction* item : Bar()->actions())
        if (item->isVisible())
            shown << item;
    return shown;
}

int MenuBarAccessible::childCount() const
{
    return static_cast<int>(ShownMenus().size());
}

QAccessibleInterface* MenuBarAccessible::child(int index) const
{
    // value() gives nullptr for an index out of range, negative ones included.
    QAction* item = ShownMenus().value(index);
    if (!item)
        return nullptr;
    // Asking Qt first keeps a single interface per action, however often the child is requested.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(item))
        return known;
    QAccessibleInterface* made = new MenuBarItemAccessible(Bar(), item);
    QAccessible::registerAccessibleInterface(made); // Qt keeps it until the item goes
    return made;
}

int MenuBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // An object that is not an action casts to nullptr, which the list never holds, so the answer
    // is -1.
    return child ? static_cast<int>(ShownMenus().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
}
