// Application shell: start-up, the main window's design and the shared menu bar.

#include <QAccessible>
#include <QFile>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "app/Menus.h"
#include "app/MonitorApplication.h"
#include "capture/DataRow.h"
#include "commands/DetailsCommands.h"
#include "commands/FilterCommands.h"
#include "commands/FindCommands.h"
#include "commands/SettingsCommands.h"
#include "commands/SpaceBarCommands.h"
#include "display/DataListModel.h"
#include "display/DataListView.h"
#include "display/DetailsWindow.h"
#include "display/FilterWindow.h"
#include "display/FindWindow.h"
#include "display/SendWindow.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"
#include "standin.h"

namespace {

// Needs no program and no window: both objects are built by hand, so what is checked is what their
// constructors leave behind, before a scan or a stored option has touched them.
TEST(Startup, AFreshMonitorAndWindowStartFromTheirInitialState)
{
    // Both flavours are held to the same two values, so neither start value may depend on the
    // platform the monitor is built for.
    for (const PlatformFlavour flavour : { PlatformFlavour::Mac, PlatformFlavour::Windows }) {
        const MidiMonitor monitor(flavour, PortMidiThread::Polling::ByCaller);
        EXPECT_TRUE(monitor.RebuildPending()) << "the first scan rebuilds under Mac";
        EXPECT_EQ(monitor.LastWindowsDevice(), -2) << "a count no device set has: the first scan rebuilds under Windows";
    }
    // Declared before the options that are built on it, so it is destroyed after them.
    PreferencesStore store;
    const Options options(store);
    EXPECT_TRUE(options.ReleaseDevices()) << "the option is on until a stored one says otherwise";
    EXPECT_FALSE(options.SpaceClear());
    EXPECT_FALSE(options.SpaceLongpressExit());
}

TEST(Startup, TheApplicationCarriesItsVersionRecord)
{
    const VersionRecord& version = MonitorApplication::Version();
    // The five fields are compared as one tuple, in the order major, minor, bug fix, non-release,
    // stage code. The version text below carries the first two alone: 2 and 2 give "2.2".
    EXPECT_EQ(std::tie(version.major, version.minor, version.bugFix, version.nonRelease, version.stageCode),
        std::make_tuple(2, 2, 0, 0, 3));
    EXPECT_EQ(QCoreApplication::organizationName(), "orvelle");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "2.2");
    EXPECT_EQ(QCoreApplication::applicationName(), "kestrapod");
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override { standin::Reset(); }
    void TearDown() override
    {
        EndProgram(window);
        standin::Reset();
    }
    // The new window is built before the assignment lets go of an old one. A test that starts more
    // than once must therefore call EndProgram in between, or two windows exist at the same time.
    void Start(const QString& description) { window = StartProgram(description); }

    // A control's rectangle in the window's content area.
    QRect InContent(QWidget* control) const
    {
        // A list's own position is relative to its group box, so it is mapped up to the content
        // area. Under Mac the device list sits at (14, 30) in a box at (13, 8), which gives (27,
        // 38). mapTo needs the content area to be an ancestor of the control.
        return QRect(control->mapTo(window->Content(), QPoint(0, 0)), control->size());
    }

    // Made with the fixture, before Start is called, so the lines logged during opening are in it.
    LogCapture log;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ProgramTest, OpeningLogsTheDescriptionThenTheFlagOnce)
{
    Start(kWindowsDescription);
    EXPECT_EQ(MonitorApplication::Instance().Flavour(), PlatformFlavour::Windows);
    // The first two lines are pinned by position, and mid() on a shorter log gives a shorter list,
    // which fails the comparison instead of reading past the end. The two counts that follow catch
    // a line that is logged again later.
    ASSERT_EQ(log.Lines().mid(0, 2),
        QStringList({ "We are on: " + kWindowsDescription, QStringLiteral("OS is: windows") }));
    EXPECT_EQ(log.Lines().filter(QStringLiteral("We are on: ")).size(), 1);
    EXPECT_EQ(log.Lines().filter(QStringLiteral("OS is: ")).size(), 1);
}

TEST_F(ProgramTest, TheMainWindowHasItsDesignSizeAndCannotBeResized)
{
    Start(kMacDescription);
    EXPECT_EQ(window->windowTitle(), "Orvelle MIDI Monitor");
    EXPECT_EQ(window->Content()->size(), QSize(600, 537));
    window->show();
    // Equal minimum and maximum sizes are how Qt expresses a fixed size. The window buttons are
    // separate flags, and setting flags replaces the whole set, so removing Maximize could also
    // lose Minimize or Close; hence the two checks after it.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
}

// Holds just what differs between the platforms: the rectangles of the two lists, in content
// coordinates. The boxes and the Clear button have one place for both and are written out in the
// test.
struct Placement {
    const char* description;
    QRect listbox1;
    QRect listbox2;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Placement. A failing case is then shown by its description instead of as raw bytes.
void PrintTo(const Placement& placement, std::ostream* os)
{
    *os << placement.description;
}

// Adds GetParam to the program fixture, whose SetUp and TearDown still run around each parameter.
class ControlPlacementTest : public ProgramTest, public testing::WithParamInterface<Placement> {};

TEST_P(ControlPlacementTest, ControlsSitWhereTheDesignPutsThem)
{
    Start(QString::fromLatin1(GetParam().description));
    EXPECT_EQ(InContent(window->InputsBox()), QRect(13, 8, 574, 118));
    // The box ends 20 pixels above the bottom of the 537-pixel content (134 + 383 = 517) and
    // leaves 13 on the right (13 + 574 = 587 of 600), the same margin as on the left.
    EXPECT_EQ(InContent(window->DataBox()), QRect(13, 134, 574, 383));
    EXPECT_EQ(InContent(window->ClearButton()), QRect(233, 475, 135, 33));
    EXPECT_EQ(InContent(window->DeviceList()), GetParam().listbox1);
    EXPECT_EQ(InContent(window->DataList()), GetParam().listbox2);
    // The rectangles would also match if a list were a sibling laid over its box, so the parent is
    // checked separately.
    EXPECT_EQ(window->DeviceList()->parentWidget(), window->InputsBox());
    EXPECT_EQ(window->DataList()->parentWidget(), window->DataBox());
}

// The data list starts higher under Windows but ends at the same place: 166 + 297 and 153 + 310
// are both 463, 12 pixels above the Clear button. The names go by index, so the Mac entry must
// stay first; the descriptions themselves cannot serve as test names because of their spaces and
// dots.
INSTANTIATE_TEST_SUITE_P(BothFlags, ControlPlacementTest,
    testing::Values(Placement { "macOS 14.2.1 (23C71)", QRect(27, 38, 546, 72), QRect(27, 166, 546, 297) },
        Placement { "Windows 10.0.19045 (19045)", QRect(27, 31, 546, 78), QRect(27, 153, 546, 310) }),
    [](const auto& info) { return info.index == 0 ? std::string("mac") : std::string("windows"); });

TEST_F(ProgramTest, ControlsCarryTheirCaptionsNamesAndAccessibleNames)
{
    Start(kMacDescription);
    EXPECT_EQ(window->InputsBox()->title(), "MIDI Inputs");
    EXPECT_EQ(window->DataBox()->title(), "MIDI Data");
    EXPECT_EQ(window->ClearButton()->text(), "Clear");
    EXPECT_FALSE(window->ClearButton()->isDefault());
    // findChild returns the first match, so a control that shares its object name with a widget
    // found earlier fails here.
    for (QWidget* control : std::initializer_list<QWidget*> { window->DeviceList(),
             window->DataList(), window->ClearButton(), window->InputsBox() })
        EXPECT_EQ(window->findChild<QWidget*>(control->objectName()), control);
    EXPECT_EQ(window->DeviceList()->accessibleName(), "MIDI Inputs");
    EXPECT_EQ(window->DataList()->accessibleName(), "MIDI Data");
    EXPECT_EQ(window->DeviceList()->count(), 0);
    // InternalMove lets the user reorder the inputs by dragging within the list, without accepting
    // drops from elsewhere.
    EXPECT_EQ(window->DeviceList()->dragDropMode(), QAbstractItemView::InternalMove);
}

TEST_F(ProgramTest, TheDataListOpensEmptyUnderSixHeadingsWithTheDesignWidths)
{
    Start(kMacDescription);
    DataListView* list = window->DataList();
    QFont narrow = list->font();
    narrow.setPixelSize(9); // every event text fits 110 pixels, as on the designed font
    list->setFont(narrow);
    // Start has already built the list with the platform's font, so the fit is repeated after the
    // font change to measure with the narrow one.
    list->FitColumnToTexts(2, EventColumnTexts(), 1);
    window->show();
    QAbstractItemModel* model = list->model();
    EXPECT_EQ(model->rowCount(), 0);
    QStringList headings;
    for (int column = 0; column < model->columnCount(); ++column)
        headings << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({ "When", "Device", "Event", "Chan", "Data 1", "Data 2" }));
    // These four add up to 400 pixels; the two data columns share what is left of the viewport.
    EXPECT_EQ((std::vector<int> { list->columnWidth(0), list->columnWidth(1), list->columnWidth(2), list->columnWidth(3) }),
        (std::vector<int> { 60, 190, 110, 40 }));
    EXPECT_EQ(list->columnWidth(4), list->columnWidth(5));
    // One pixel of tolerance covers an odd remainder: a viewport of 545 leaves 145, which is 72
    // for each column and one over.
    EXPECT_NEAR(list->columnWidth(4) * 2 + 400, list->viewport()->width(), 1);
    EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(4), QHeaderView::Interactive);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ProgramTest, EveryEventTextFitsItsColumnOnThisPlatformsFontAndTheListKeepsItsWidth)
{
    Start(kMacDescription);
    window->show();
    DataListView* list = window->DataList();
    const QFontMetrics metrics = list->viewport()->fontMetrics();
    const QStringList texts = EventColumnTexts();
    // Two of the long texts are required by name, so the loop below cannot pass on an empty or
    // shortened list.
    ASSERT_TRUE(texts.contains("SysEx start byte:240"));
    ASSERT_TRUE(texts.contains("Channel Aftertouch"));
    int widest = 0;
    for (const QString& text : texts) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
        const QRect cell = list->CellRect(0, 2);
        // elidedText returns its text unchanged only when it fits. Six pixels are kept back for
        // the cell's margins, so a 110-pixel cell has 104 for the text.
        EXPECT_EQ(metrics.elidedText(text, Qt::ElideRight, cell.width() - 6), text) << text.toStdString();
    }
    // The upper limit applies only where the design width is too small. A widest text of 104 still
    // fits 110; one of 105 needs 111, and the column may then be at most 112.
    if (widest + 6 > 110) {
        EXPECT_LE(list->columnWidth(2), widest + 7) << "widened just enough (a pixel more where eliding needs it)";
    }
    // The design widths are 190 and 110. If Event grows to 118, Device has to shrink to 182, so
    // the columns after them do not move.
    EXPECT_EQ(list->columnWidth(1) + list->columnWidth(2), 300) << "Device gave what Event took";
    EXPECT_EQ(list->columnWidth(0), 60);
    EXPECT_EQ(list->columnWidth(3), 40);
}

// Data 1 shows every note name whole ("56 (G# 4)" was cut at the design's
// share); it takes what it needs from Data 2, and the list keeps its width.
TEST_F(ProgramTest, EveryDataOneTextFitsItsColumnAndDataTwoGivesTheRoom)
{
    Start(kMacDescription);
    window->show();
    DataListView* list = window->DataList();
    const QFontMetrics metrics = list->viewport()->fontMetrics();
    int widest = 0;
    for (const QString& text : DataOneColumnTexts())
        widest = std::max(widest, metrics.horizontalAdvance(text));
    ASSERT_TRUE(DataOneColumnTexts().contains("56 (G# 4)"));
    EXPECT_GE(list->columnWidth(4), widest + 6) << "every note name whole";
    // Adding up all six columns catches Data 1 growing without Data 2 giving way. With the
    // horizontal scroll bar switched off, a column pushed past the edge would have no bar to reach
    // it by.
    int total = 0;
    for (int column = 0; column < 6; ++column)
        total += list->columnWidth(column);
    EXPECT_EQ(total, list->viewport()->width()) << "the list keeps its width";
    // 127 is the largest value a MIDI data byte can have, so room for it is room for any plain
    // number in this column.
    EXPECT_GT(list->columnWidth(5), metrics.horizontalAdvance("127")) << "Data 2 still shows its numbers";
}

TEST_F(ProgramTest, TimersStartWithTheirDesignModesAndPeriods)
{
    Start(kMacDescription);
    using Mode = Timer::RunMode;
    // Periods are expected even on the timers that are off. The scan timer alone runs from the
    // start; the display timer and both space bar timers wait to be switched on.
    const std::vector<std::tuple<Timer*, Mode, int>> expected {
        { &window->Monitor().DisplayTimer(), Mode::Off, 20 },
        { &window->Monitor().ScanTimer(), Mode::Repeating, 20 },
        { &window->SpaceBar().LongPressTimer(), Mode::Off, 1000 },
        { &window->SpaceBar().ReleasePollTimer(), Mode::Off, 20 },
    };
    for (const auto& [timer, mode, period] : expected) {
        EXPECT_EQ(timer->runMode(), mode) << timer->objectName().toStdString();
        EXPECT_EQ(timer->period(), period) << timer->objectName().toStdString();
    }
}

// Builds the menus on their own, without a window, so this is the tree before a platform has
// removed anything from it.
TEST(MenuBar, TheTreeHasItsNamesTextsAndKinds)
{
    Menus bar;
    QStringList topLevel;
    for (const auto& menu : bar.TopLevelMenus())
        topLevel << menu->objectName() + "|" + menu->title() + "|" + (menu->menuAction()->isVisible() ? "shown" : "hidden");
    EXPECT_EQ(topLevel, QStringList({ "FileMenu|&File|hidden", "Settings|Settings|shown", "HelpMenu|&Help|hidden" }));

    // Turns each item into one string of object name, text, kind and state, such as
    // "Space_Clear|Space Clear|check|off". A single list comparison then covers number, order and
    // properties together. An item that is not checkable reads as "off".
    auto items = [&](QMenu* menu) {
        QStringList out;
        for (QAction* item : menu->actions())
            out << item->objectName() + "|" + item->text() + "|" + (item->isCheckable() ? "check" : "plain") + "|"
                    + (item->isChecked() ? "on" : "off");
        return out;
    };
    EXPECT_EQ(items(bar.FileMenu()), QStringList({ "FileQuit|&Quit|plain|off" }));
    EXPECT_EQ(items(bar.SettingsMenu()),
        QStringList({ "Space_Clear|Space Clear|check|off", "Space_Longpress_Exit|Space Longpress Exit|check|off",
            "Release_Devices|Release MIDI Devices When Not Active |check|off" }));
    EXPECT_EQ(items(bar.HelpMenu()), QStringList({ "About|&About...|plain|off" }));
    // Compares pointers, not texts: an accessor that returned another action with the same wording
    // would fail.
    EXPECT_EQ(std::vector<QAction*>({ bar.QuitItem(), bar.SpaceClearItem(), bar.SpaceLongpressExitItem(), bar.ReleaseDevicesItem(), bar.AboutItem() }),
        std::vector<QAction*>({ bar.FileMenu()->actions().at(0), bar.SettingsMenu()->actions().at(0), bar.SettingsMenu()->actions().at(1),
            bar.SettingsMenu()->actions().at(2), bar.HelpMenu()->actions().at(0) }))
        << "each item is the one its menu shows";

    // On macOS, Qt moves items with the Quit and About roles into the application menu. NoRole
    // keeps Space Clear where it is, while Qt's default role would let the item's text decide.
    EXPECT_EQ(bar.QuitItem()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar.QuitItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(bar.AboutItem()->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar.SpaceClearItem()->menuRole(), QAction::NoRole);
    // The trailing space is part of the text, here and in the list above; trimming it breaks both
    // checks.
    EXPECT_TRUE(bar.ReleaseDevicesItem()->text().endsWith(QLatin1Char(' ')));

    // Comes last because the checks above still use the item. Afterwards the accessor must give
    // null, not a pointer to the removed action.
    bar.RemoveReleaseDevicesItem();
    EXPECT_EQ(bar.ReleaseDevicesItem(), nullptr);
    EXPECT_EQ(items(bar.SettingsMenu()).size(), 2) << "gone from the menu too";
}

TEST_F(ProgramTest, UnderMacTheReleaseItemIsGoneFromTheSettingsMenu)
{
    Start(kMacDescription);
    // Code that uses this accessor has to expect null under Mac.
    EXPECT_EQ(window->ReleaseDevicesItem(), nullptr);
    QStringList texts;
    for (QAction* item : window->SettingsMenu()->actions())
        texts << item->text();
    EXPECT_EQ(texts, QStringList({ "Space Clear", "Space Longpress Exit" }));
}

TEST_F(ProgramTest, UnderWindowsTheSettingsMenuIsTheOnlyDesignedMenuShownAndHasThreeItems)
{
    Start(kWindowsDescription);
    ASSERT_NE(window->ReleaseDevicesItem(), nullptr);
    EXPECT_EQ(window->SettingsMenu()->actions().size(), 3);
    QStringList shown;
    // The bar's actions include those of hidden menus, so visibility is tested before a title is
    // collected.
    for (QAction* menu : window->menuBar()->actions())
        if (menu->isVisible())
            shown << menu->text();
    EXPECT_EQ(shown, QStringList({ "Settings", "&Capture" })) << "the one added menu after the designed";
}

// A screen reader finds only the menus the bar shows: File and Help stay
// hidden from it as from the eye; Settings opens its own menu.
TEST_F(ProgramTest, ScreenReadersFindOnlyTheMenusTheBarShows)
{
    for (const QString& description : { kMacDescription, kWindowsDescription }) {
        Start(description);
        window->show();
        // Qt owns and caches the interface, so it is not deleted here.
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->menuBar());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->role(), QAccessible::MenuBar);
        // The bar holds four menus, but File and Help are hidden, so Settings is child 0 and
        // Capture child 1 for a screen reader.
        ASSERT_EQ(bar->childCount(), 2) << description.toStdString();
        QAccessibleInterface* settings = bar->child(0);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->text(QAccessible::Name), "Settings");
        EXPECT_EQ(settings->role(), QAccessible::MenuItem);
        // Index and parent must agree with child(0), so that a reader can walk the tree upwards as
        // well as downwards.
        EXPECT_EQ(bar->indexOfChild(settings), 0);
        EXPECT_EQ(settings->parent(), bar);
        ASSERT_EQ(settings->childCount(), 1);
        EXPECT_EQ(settings->child(0)->object(), window->SettingsMenu());
        ASSERT_NE(bar->child(1), nullptr);
        EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Capture");
        // An index past the last shown menu has to give null, and not one of the hidden menus.
        EXPECT_EQ(bar->child(2), nullptr);
        EXPECT_TRUE(window->FileMenu()->menuAction()->menu() != nullptr) << "the hidden menus are still there, as designed";
        // Ends this start before the next one replaces the window; the interfaces taken above are
        // not used after it.
        EndProgram(window);
    }
}

TEST_F(ProgramTest, TheWindowAndTheApplicationShareOneMenuBar)
{
    Start(kWindowsDescription);
    window->SpaceClearItem()->setChecked(true);
    EXPECT_TRUE(MonitorApplication::Instance().SharedMenus().SpaceClearItem()->isChecked());
    // Settings is at 1 here, not 0 as for a screen reader, because the hidden File menu keeps its
    // place among the bar's actions.
    EXPECT_EQ(window->menuBar()->actions().at(1), MonitorApplication::Instance().SharedMenus().SettingsMenu()->menuAction());
    EXPECT_EQ(window->QuitItem(), MonitorApplication::Instance().SharedMenus().QuitItem());
    // Qt does not fire a shortcut through a hidden menu. Adding the action to the window itself is
    // what keeps the key working.
    EXPECT_TRUE(window->actions().contains(window->QuitItem())) << "Ctrl+Q works although its menu is hidden";
}

TEST_F(ProgramTest, ActivationUnderMacOrWithoutTheOptionOnlyTracksActivity)
{
    // Three of the four pairs of platform and option. Windows with the option on is left out,
    // since there activation is expected to do more than track.
    for (const auto& [description, release] :
        { std::pair { kMacDescription, true }, std::pair { kMacDescription, false }, std::pair { kWindowsDescription, false } }) {
        Start(description);
        window->UserOptions().SetReleaseDevices(release);
        // Takes copies of the three values, so the snapshot made before the calls does not change
        // with the program.
        const auto state = [this] {
            return std::tuple(window->Monitor().RebuildPending(), window->Monitor().LastWindowsDevice(), window->UserOptions().ReleaseDevices());
        };
        const auto before = state();
        // The handlers are called directly, so the result does not depend on whether the window
        // system really gives the window focus.
        auto* app = static_cast<MonitorApplication*>(qApp);
        app->OnDeactivated();
        EXPECT_EQ(window->windowTitle(), "Orvelle MIDI Monitor");
        EXPECT_EQ(window->Monitor().ScanTimer().runMode(), Timer::RunMode::Repeating);
        app->OnActivated();
        EXPECT_EQ(state(), before);
        EndProgram(window);
    }
}

} // namespace

namespace {

// The man page names every key the window answers to, and every window.
TEST_F(ProgramTest, TheManPageListsEveryShortcutAndWindow)
{
    // Started as Windows because the Mac menu lacks the release item, which makes this the fuller
    // set of actions.
    Start(kWindowsDescription);
    // The macro has to expand to a plain string literal, as QStringLiteral works on nothing else.
    QFile page(QStringLiteral(KESTRAPOD_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QStringList missing;
    for (QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : action->shortcuts()) {
            // PortableText spells keys the same on each platform, such as "Ctrl+N"; the native
            // form on macOS uses symbols that the page would not match.
            const QString said = keys.toString(QKeySequence::PortableText);
            // A key counts as listed in any of three forms: after ".B ", after ".BR ", or at the
            // end of a line. Those not found are gathered, so one failure names them all.
            if (!text.contains(QStringLiteral(".B ") + said) && !text.contains(said + QStringLiteral("\n")) && !text.contains(QStringLiteral(".BR ") + said))
                missing << said + " (" + action->text() + ")";
        }
    }
    missing.removeDuplicates();
    EXPECT_EQ(missing, QStringList()) << "shortcuts the man page does not list";
    for (const char* heading : { ".SH KEYS", ".SH WINDOWS", ".I FILE ..." })
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    // The casts give the list a single element type, which the loop needs. A title must follow ".B
    // " and end its line, so renaming a window means changing the page too.
    for (QWidget* added : { static_cast<QWidget*>(&window->Inspecting().Window()), static_cast<QWidget*>(&window->FilterWindow().Window()),
             static_cast<QWidget*>(&window->Finding().Window()), static_cast<QWidget*>(&window->Sending().Window()) })
        EXPECT_TRUE(text.contains(QStringLiteral(".B ") + added->windowTitle() + "\n")) << added->windowTitle().toStdString();
}

} // namespace
