/*
 * Builds the right-click menus of the device list and the data list, and a menu-bar menu that
 * shares the data list's items. A right-click and the menu keys both end in one signal,
 * customContextMenuRequested; its handler first prepares the items for a row and then pops the
 * menu up. Preparing stores that row in menuRow_, which the row's own items read when they are
 * chosen. Check marks and enabled states are read afresh from the filter, the list options and the
 * saves at each opening. Items are found again by object name, so names and lookups must agree.
 */
#include "app/ListMenus.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "commands/FilterCommands.h"
#include "commands/FilterOptions.h"
#include "commands/FindCommands.h"
#include "commands/DetailsCommands.h"
#include "commands/ListOptions.h"
#include "commands/SaveCommands.h"
#include "commands/TimelineCommands.h"
#include "commands/WindowKeys.h"
#include "display/DataListView.h"

namespace {

// The Menu key and Shift+F10 open a list's menu as a right-click does, at
// `where` (in the list's viewport).
class MenuKeys : public QObject {
public:
    // Becomes a child of the list, which deletes it, so callers need not keep the pointer.
    MenuKeys(QAbstractScrollArea& list, std::function<QPoint()> where)
        : QObject(&list)
        , list_(list)
        , where_(std::move(where))
    {
        list.installEventFilter(this);
    }
    // Returns true just for the menu keys, so the list itself doesn't see them; other events pass
    // on. F10 needs exactly Shift: Ctrl+Shift+F10 goes through to the list, while the Menu key
    // counts with whatever modifiers are held.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (!menuKey)
            return false;
        // The same signal as a right-click sends, so the keyboard takes the same path through
        // preparing and popping up. It works once PopUpOnRightClick has connected the list.
        emit list_.customContextMenuRequested(where_());
        return true;
    }

private:
    QAbstractScrollArea& list_;
    std::function<QPoint()> where_;
};

// Runs `prepare`, when there is one, before the menu shows, so that the items are up to date as
// they appear. The menu is the connection's context object, so the connection ends with it.
void PopUpOnRightClick(QAbstractScrollArea& list, QMenu* menu, const std::function<void(QPoint)>& prepare = {})
{
    // Without this policy Qt doesn't send customContextMenuRequested on a right-click.
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&list, &QWidget::customContextMenuRequested, menu, [&list, menu, prepare](const QPoint& at) {
        if (prepare)
            prepare(at);
        // A scroll area reports the point in its viewport's coordinates, so the viewport has to
        // map it, not the list.
        menu->popup(list.viewport()->mapToGlobal(at));
    });
}

} // namespace

ListMenus::ListMenus(QWidget& window, QAbstractScrollArea* deviceList, DataListView& dataList, const DataListCommands& commands,
    const std::function<void()>& rescan, const QList<QAction*>& aboutAndQuit)
    : window_(window)
    , dataList_(dataList)
    , commands_(commands)
{
    if (deviceList)
        BuildDeviceListMenu(*deviceList, rescan, aboutAndQuit);
    // Must come before PopUpOnRightClick below, which is handed the menu this makes.
    BuildDataListMenu(aboutAndQuit);
    PopUpOnRightClick(dataList, dataListMenu_, [this](QPoint at) {
        const int row = dataList_.RowAt(at.y());
        // The row under the mouse wins over the chosen one: with row 3 chosen, a click on row 7
        // prepares the menu for 7. Where RowAt gives a negative number, the menu is for row 3.
        PrepareDataListMenu(row >= 0 ? row : dataList_.SelectedRow());
    });
    // At the chosen row when it is in sight, else at the list's top-left.
    new MenuKeys(dataList, [this] {
        const int row = dataList_.SelectedRow();
        const QRect cell = row >= 0 ? dataList_.CellRect(row, 0) : QRect();
        // The point goes back through RowAt in the handler above, so the middle of the chosen
        // row's cell makes the menu act on that row.
        return cell.isValid() && dataList_.viewport()->rect().contains(cell.center()) ? cell.center() : QPoint(1, 1);
    });
}

// Called only when there is a device list. `rescan` must then hold a function, since calling an
// empty std::function throws.
void ListMenus::BuildDeviceListMenu(QAbstractScrollArea& deviceList, const std::function<void()>& rescan, const QList<QAction*>& aboutAndQuit)
{
    QWidget& window = window_;
    deviceListMenu_ = new QMenu(&window);
    deviceListMenu_->setObjectName(QStringLiteral("ListMenu"));
    auto* rescanItem = new QAction(QStringLiteral("Rescan Devices"), deviceListMenu_);
    rescanItem->setObjectName(QStringLiteral("RescanDevices"));
    GiveWindowKeys(*rescanItem, QKeySequence(Qt::Key_F5), window);
    QObject::connect(rescanItem, &QAction::triggered, deviceListMenu_, rescan);
    deviceListMenu_->addAction(rescanItem);
    if (!aboutAndQuit.isEmpty()) {
        deviceListMenu_->addSeparator();
        // The same QAction objects go into the data list's menu too; addActions doesn't take
        // ownership of them.
        deviceListMenu_->addActions(aboutAndQuit);
    }
    PopUpOnRightClick(deviceList, deviceListMenu_);
    new MenuKeys(deviceList, [&deviceList] {
        // Null when the scroll area is not an item view; the menu then opens at the top-left, as
        // it does when there is no current item.
        const auto* items = qobject_cast<QAbstractItemView*>(&deviceList);
        const QRect current = items && items->currentIndex().isValid() ? items->visualRect(items->currentIndex()) : QRect();
        return current.isValid() ? current.center() : QPoint(1, 1);
    });
}

// Gives null for an item that was not built, such as PauseCapture where pausing isn't offered. The
// other callers use the result unchecked, so the items they name must be built unconditionally.
QAction* ListMenus::Item(const char* objectName) const
{
    return dataListMenu_->findChild<QAction*>(QString::fromLatin1(objectName));
}

void ListMenus::BuildDataListMenu(const QList<QAction*>& aboutAndQuit)
{
    dataListMenu_ = new QMenu(&window_);
    dataListMenu_->setObjectName(QStringLiteral("DataListMenu"));
    // The menu is made the item's parent, which is what lets Item() find it by name.
    const auto add = [this](const char* name, const QString& text, auto&& onTriggered) {
        auto* item = new QAction(text, dataListMenu_);
        item->setObjectName(QString::fromLatin1(name));
        dataListMenu_->addAction(item);
        QObject::connect(item, &QAction::triggered, dataListMenu_, onTriggered);
        return item;
    };
    // The items show the window's shortcuts, which work while the menu is closed.
    const auto showKeys = [](QAction* item, const QKeySequence& keys) {
        item->setShortcut(keys);
        // The narrow context keeps these keys from competing with the window's own shortcut for
        // the same keys, which Qt would treat as ambiguous.
        item->setShortcutContext(Qt::WidgetShortcut);
    };
    // On the row the menu was opened on.
    showKeys(add("Inspect", QStringLiteral("Inspect…"), [this] { commands_.inspect.Inspect(menuRow_); }), QKeySequence(Qt::CTRL | Qt::Key_I));
    dataListMenu_->addSeparator();
    add("FollowNewRows", QStringLiteral("Follow New Rows"), [this] { dataList_.FollowNewRows(); });
    dataListMenu_->addSeparator();
    using Kind = FilterOptions::Kind;
    for (const auto& [name, text, kind] : { std::tuple { "HideTimingClock", "Hide Timing Clock", Kind::TimingClock },
             std::tuple { "HideActiveSensing", "Hide Active Sensing", Kind::ActiveSensing },
             std::tuple { "HideOtherRealTime", "Hide Other Real-Time", Kind::OtherRealTime } }) {
        // The empty handler is meant: the work is done on toggled, connected below.
        QAction* item = add(name, QString::fromLatin1(text), [] {});
        item->setCheckable(true);
        QObject::connect(item, &QAction::toggled, dataListMenu_, [this, kind = kind](bool on) {
            // PrepareDataListMenu's setChecked also sends toggled, and this test stops it there.
            // With the clock hidden, ticking the item to match gives on = true, equal to IsHidden,
            // so nothing happens; a user's click then gives false, which differs, and the filter
            // changes.
            if (commands_.filter.IsHidden(kind) != on)
                commands_.filterWindow.SetHidden(kind, on);
        });
    }
    QAction* readable = add("ReadableColours", QStringLiteral("Readable Colours"), [] {});
    readable->setCheckable(true);
    // Needs no such test, because triggered is sent for the user's choice and not for setChecked.
    QObject::connect(readable, &QAction::triggered, dataListMenu_, [this](bool on) { commands_.listOptions.SetReadableColours(on); });
    QAction* everyRow = add("ScrollToEveryRow", QStringLiteral("Scroll to Every Row"), [] {});
    everyRow->setCheckable(true);
    QObject::connect(everyRow, &QAction::triggered, dataListMenu_, [this](bool on) { commands_.listOptions.SetScrollToEveryRow(on); });
    dataListMenu_->addSeparator();
    showKeys(add("Filter", QStringLiteral("Filter…"), [this] { commands_.filterWindow.ShowWindow(); }), QKeySequence(Qt::CTRL | Qt::Key_L));
    add("ResetFilter", QStringLiteral("Reset Filter"), [this] { commands_.filterWindow.ResetItem()->trigger(); });
    showKeys(add("Find", QStringLiteral("Find…"), [this] { commands_.find.FindItem()->trigger(); }), QKeySequence(Qt::CTRL | Qt::Key_F));
    if (commands_.timeline)
        showKeys(add("Timeline", QStringLiteral("Timeline…"), [this] { commands_.timeline->Show(); }), QKeySequence(Qt::CTRL | Qt::Key_G));
    dataListMenu_->addSeparator();
    // Shortcuts that work anywhere in the window, shown on their items.
    const auto windowKeys = [this](QAction* item, const QKeySequence& keys) { GiveWindowKeys(*item, keys, window_); };
    // This and the other capture commands get an item only when their function is set, so an item
    // never calls an empty one.
    if (commands_.capture.open)
        windowKeys(add("OpenFile", QStringLiteral("Open…"), [this] { commands_.capture.open(&window_); }), QKeySequence(Qt::CTRL | Qt::Key_O));
    if (commands_.capture.newListWindow)
        windowKeys(add("NewListWindow", QStringLiteral("New List Window"), [this] { commands_.capture.newListWindow(); }), QKeySequence(Qt::CTRL | Qt::Key_N));
    if (commands_.capture.setPaused) {
        QAction* pause = add("PauseCapture", QStringLiteral("Pause Capture"), [] {});
        pause->setCheckable(true);
        QObject::connect(pause, &QAction::triggered, dataListMenu_, [this](bool on) { commands_.capture.setPaused(on); });
    }
    if (commands_.capture.captures)
        add("Captures", QStringLiteral("Captures…"), [this] { commands_.capture.captures(); });
    add("CopyAllRows", QStringLiteral("Copy All Rows"), [this] { commands_.save.CopyAllRows(); });
    windowKeys(add("SaveRowsAs", SaveCommands::kSaveRowsCaption, [this] { commands_.save.SaveRowsAs(&window_); }), QKeySequence(Qt::CTRL | Qt::Key_S));
    windowKeys(add("SaveMidiFileAs", SaveCommands::kSaveMidiFileCaption, [this] { commands_.save.SaveMidiFileAs(&window_); }),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    add("SaveSysExAs", SaveCommands::kSaveSysExCaption, [this] { commands_.save.SaveSysExAs(&window_, menuRow_); });
    if (commands_.capture.captureFile)
        add("SaveCaptureAs", SaveCommands::kSaveCaptureCaption, [this] { commands_.save.SaveCaptureAs(&window_, commands_.capture.captureFile); });
    if (commands_.capture.send) {
        dataListMenu_->addSeparator();
        windowKeys(add("Send", QStringLiteral("Send…"), [this] { commands_.capture.send(dataList_); }), QKeySequence(Qt::CTRL | Qt::Key_T));
    }
    // The place matters: the bar menu takes the actions present at this moment. An item added
    // above appears in both menus; About and Quit, added below, stay out of the bar.
    BuildBarMenu();
    if (!aboutAndQuit.isEmpty()) {
        dataListMenu_->addSeparator();
        dataListMenu_->addActions(aboutAndQuit);
    }
    // Nothing to save or copy in an empty list; Ctrl+S follows the item.
    if (QAbstractItemModel* rows = dataList_.model()) {
        // Rows added to rows already there change nothing (a clock adds them 48 times a second).
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, dataListMenu_, [this](const QModelIndex&, int first) {
            // Rows put into an empty list start at 0, so the first ones enable saving. With 500
            // rows there, the next arrives at 500 and is passed over.
            if (first == 0)
                EnableSaving();
        });
        // A reset can empty the list or fill it, so the items are set again.
        QObject::connect(rows, &QAbstractItemModel::modelReset, dataListMenu_, [this] { EnableSaving(); });
    }
    // Gives the items their right states before the first opening, for no row.
    PrepareDataListMenu(-1);
}

void ListMenus::EnableSaving()
{
    for (const char* item : { "CopyAllRows", "SaveRowsAs", "SaveMidiFileAs" })
        Item(item)->setEnabled(commands_.save.HasRows());
}

// Both menus hold the same QAction objects, so a check mark or enabled state set once shows in
// both.
void ListMenus::BuildBarMenu()
{
    // The same items as the data list's menu (About and Quit stay in the
    // menus they were designed for), acting on the chosen row.
    barMenu_ = new QMenu(QStringLiteral("&Capture"), &window_);
    barMenu_->setObjectName(QStringLiteral("CaptureMenu"));
    barMenu_->menuAction()->setObjectName(QStringLiteral("CaptureMenu"));
    barMenu_->addActions(dataListMenu_->actions());
    // A bar menu has no clicked point, so the chosen row stands in; aboutToShow comes before the
    // menu is drawn.
    QObject::connect(barMenu_, &QMenu::aboutToShow, barMenu_, [this] { PrepareDataListMenu(dataList_.SelectedRow()); });
}

// Brings the items in line with the program's state for `row`, which is negative when there is
// none. Runs before each opening, so a change made elsewhere, as in the filter window, needs no
// signal to reach the menu.
void ListMenus::PrepareDataListMenu(int row)
{
    // Kept until the next opening: Inspect and the SysEx save act on this row, even if another one
    // is chosen meanwhile.
    menuRow_ = row;
    Item("FollowNewRows")->setEnabled(!dataList_.FollowsNewRows());
    Item("HideTimingClock")->setChecked(commands_.filter.IsHidden(FilterOptions::Kind::TimingClock));
    Item("HideActiveSensing")->setChecked(commands_.filter.IsHidden(FilterOptions::Kind::ActiveSensing));
    Item("HideOtherRealTime")->setChecked(commands_.filter.IsHidden(FilterOptions::Kind::OtherRealTime));
    Item("ReadableColours")->setChecked(commands_.listOptions.ReadableColours());
    Item("ScrollToEveryRow")->setChecked(commands_.listOptions.ScrollToEveryRow());
    Item("ResetFilter")->setEnabled(!commands_.filter.Filter().ShowsEverything());
    Item("SaveSysExAs")->setEnabled(commands_.save.IsSysExRow(row));
    // Built only where pausing is offered, hence the test. Without a `paused` function to ask, it
    // shows unchecked.
    if (QAction* pause = Item("PauseCapture"))
        pause->setChecked(commands_.capture.paused && commands_.capture.paused());
    EnableSaving();
}
