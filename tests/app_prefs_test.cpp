// What the main window restores when it opens and stores as it changes: the
// options, the Settings menu's checkmarks, and where the window was left.

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StoredPreferences.h"
#include "TestWindow.h"
#include "display/DataListView.h"
#include "prefs/Preferences.h"
#include "prefs/SqliteDatabase.h"

namespace {

// Starts the program, changes options or the window's place, and starts it again to see what came
// back, comparing the menu items, the option values, the log and the stored rows with one another.
// Each test starts the program itself, because the platform description it passes decides which
// behaviour and which preferences file are used. TearDown ends whichever window is current, also
// after a failed ASSERT.
class StoredOptionsTest : public testing::Test {
protected:
    void TearDown() override { EndProgram(window); }
    QSize Screen() const { return QGuiApplication::screens().first()->geometry().size(); }

    // Declared before window so that it is destroyed after it, and whatever the window logs while
    // closing still has its capture.
    LogCapture log;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StoredOptionsTest, TheFirstRunOpensWithOptionsOffAtTenSixty)
{
    window = StartProgram(kMacDescription);
    EXPECT_FALSE(window->UserOptions().SpaceClear());
    EXPECT_FALSE(window->SpaceClearItem()->isChecked());
    EXPECT_FALSE(window->SpaceLongpressExitItem()->isChecked());
    EXPECT_EQ(window->geometry().topLeft(), QPoint(10, 60));
    // Skips the two opening lines that name the platform. The rest is compared as a whole, so an
    // extra line or another order at start-up fails here.
    EXPECT_EQ(log.Lines().mid(2), QStringList({ "Space_Clear_Enable: False", "Space_Longpress_Exit_Enable: False",
        "screen_size_x: " + QString::number(Screen().width()), "screen_size_y: " + QString::number(Screen().height()),
        "window position x: 10", "window position y: 60" }));
    EXPECT_TRUE(window->UserOptions().ReleaseDevices()) << "under mac nothing reads the option";
}

TEST_F(StoredOptionsTest, UnderWindowsTheFirstRunSwitchesDeviceReleaseOnAndStoresIt)
{
    window = StartProgram(kWindowsDescription);
    EXPECT_TRUE(window->UserOptions().ReleaseDevices());
    EXPECT_TRUE(window->ReleaseDevicesItem()->isChecked());
    EXPECT_EQ(log.Lines().last(), "Release_Devices_Enable: True");
    // Stored rows read as "Key=Value". The file is named because this run uses the Windows one;
    // the tests under the mac description call StoredRows() without a path.
    EXPECT_TRUE(StoredRows(PreferencesFile(PlatformFlavour::Windows)).contains("Release_Devices_Enable=True"));
}

TEST_F(StoredOptionsTest, UnderWindowsAnExistingFileWithoutTheKeyLeavesDeviceReleaseOff)
{
    // The first run creates the file and stores the key as True. Taking the row out afterwards
    // gives a file that exists but lacks the key, which must read as off, while a missing file
    // means on.
    window = StartProgram(kWindowsDescription);
    {
        // The inner block closes this second connection before the program is started again.
        auto db = SqliteDatabase::OpenExisting(PreferencesFile(PlatformFlavour::Windows));
        ASSERT_TRUE(db->Execute("DELETE FROM Pref WHERE Key = 'Release_Devices_Enable'"));
    }
    log.Clear();
    RestartProgram(window, kWindowsDescription);
    EXPECT_FALSE(window->UserOptions().ReleaseDevices());
    EXPECT_FALSE(window->ReleaseDevicesItem()->isChecked());
    EXPECT_EQ(log.Lines().last(), "Release_Devices_Enable: False");
}

TEST_F(StoredOptionsTest, OptionsAndPositionComeBackInTheNextRun)
{
    window = StartProgram(kMacDescription);
    window->SpaceClearItem()->trigger();
    window->SpaceLongpressExitItem()->trigger();
    window->show();
    // The step is added to pos(), which counts the window's frame, while the stored place is
    // compared with geometry(), which does not. The events must be processed before the new place
    // is read.
    window->move(window->pos() + QPoint(40, 30));
    QCoreApplication::processEvents();
    const QPoint where = window->geometry().topLeft();
    // Had the window not moved, the check after the restart would pass on the default place alone.
    ASSERT_NE(where, QPoint(10, 60));
    EXPECT_TRUE(StoredRows().contains("window_position_x=" + QString::number(where.x())));

    RestartProgram(window, kMacDescription);
    EXPECT_TRUE(window->UserOptions().SpaceClear());
    EXPECT_TRUE(window->SpaceClearItem()->isChecked());
    EXPECT_TRUE(window->UserOptions().SpaceLongpressExit());
    EXPECT_TRUE(window->SpaceLongpressExitItem()->isChecked());
    EXPECT_EQ(window->geometry().topLeft(), where);
}

TEST_F(StoredOptionsTest, TheFilterOptionsAreStoredUnderKeysOfTheirOwnAndComeBackInTheNextRun)
{
    window = StartProgram(kMacDescription);
    // Belongs to the first window, so it is used only before the restart. The lambda below goes
    // through window instead and can be called after it too.
    const ListMenus& menus = window->RightClickMenus();
    const auto checks = [&] {
        QStringList on;
        for (const char* item : { "HideTimingClock", "HideActiveSensing", "HideOtherRealTime" })
            on << QString(item) + "=" + (window->RightClickMenus().Item(item)->isChecked() ? "on" : "off");
        return on;
    };
    EXPECT_EQ(checks(), QStringList({ "HideTimingClock=off", "HideActiveSensing=on", "HideOtherRealTime=off" }));
    EXPECT_EQ(StoredRows().filter("Hide"), QStringList()) << "nothing stored until chosen";
    // Active sensing is hidden by not being read, so the filter itself is still empty although
    // that menu item is checked.
    EXPECT_TRUE(window->Monitor().View().Filter().ShowsEverything());
    EXPECT_FALSE(window->Monitor().ActiveSensingRead());

    menus.Item("HideTimingClock")->trigger();
    menus.Item("HideActiveSensing")->trigger();
    // The items start in opposite states, so one trigger stores True for the clock and False for
    // active sensing. The clock was chosen first but is listed second: the order of the rows does
    // not follow the order of choosing.
    EXPECT_EQ(StoredRows().filter("Hide"), QStringList({ "Hide_Active_Sensing=False", "Hide_Timing_Clock=True" }));
    EXPECT_TRUE(window->Monitor().View().Filter().KindHidden(ViewFilter::Kind::TimingClock));
    EXPECT_TRUE(window->Monitor().ActiveSensingRead());
    // Twice brings it back to off, and the key is then stored as False instead of being absent as
    // before the first choice.
    menus.Item("HideOtherRealTime")->trigger();
    menus.Item("HideOtherRealTime")->trigger();
    EXPECT_TRUE(StoredRows().contains("Hide_Other_Real_Time=False"));

    log.Clear();
    RestartProgram(window, kMacDescription);
    EXPECT_EQ(checks(), QStringList({ "HideTimingClock=on", "HideActiveSensing=off", "HideOtherRealTime=off" }));
    // One bit for each kind. Comparing the whole mask shows that no other kind, active sensing
    // included, came back as hidden.
    EXPECT_EQ(window->Monitor().View().Filter().hiddenKinds, 1U << static_cast<int>(ViewFilter::Kind::TimingClock));
    EXPECT_TRUE(window->Monitor().ActiveSensingRead());
    EXPECT_EQ(log.Lines().filter("Hide"), QStringList()) << "restoring them logs nothing";
    EXPECT_EQ(StoredRows().filter("Space"), QStringList()) << "the designed keys are written only by their own options";
}

// "Scroll to Every Row" is off at first (a clock's rows are not scrolled to,
// as designed), stored when chosen, and the list follows every row with it.
TEST_F(StoredOptionsTest, ScrollToEveryRowIsStoredAndTheListFollowsAClockWithIt)
{
    window = StartProgram(kMacDescription);
    // This pointer is the first window's item; after the restart the item is looked up again.
    QAction* everyRow = window->RightClickMenus().Item("ScrollToEveryRow");
    ASSERT_NE(everyRow, nullptr);
    EXPECT_EQ(everyRow->text(), "Scroll to Every Row");
    EXPECT_FALSE(everyRow->isChecked());
    EXPECT_FALSE(window->DataList()->ScrollsToEveryRow());
    everyRow->trigger();
    EXPECT_TRUE(StoredRows().contains("Scroll_To_Every_Row=True"));
    EXPECT_TRUE(window->DataList()->ScrollsToEveryRow());

    RestartProgram(window, kMacDescription);
    EXPECT_TRUE(window->RightClickMenus().Item("ScrollToEveryRow")->isChecked());
    EXPECT_TRUE(window->DataList()->ScrollsToEveryRow()) << "applied at start";
    window->RightClickMenus().Item("ScrollToEveryRow")->trigger();
    EXPECT_TRUE(StoredRows().contains("Scroll_To_Every_Row=False"));
}

TEST_F(StoredOptionsTest, AWindowStoredOffTheScreenOpensWhollyOnItMeasuredWithItsMenuBar)
{
    window = StartProgram(kMacDescription);
    // Written straight to the store, far outside the screen, so that the next start has to correct
    // the place.
    window->Store().SetValue(Preferences::Key::kWindowPositionX, qlonglong(5000));
    window->Store().SetValue(Preferences::Key::kWindowPositionY, qlonglong(5000));
    RestartProgram(window, kMacDescription);
    // Taken before the window is shown. If the menu bar's height were added only on showing, the
    // size would differ afterwards and the placing would have used the wrong one.
    const QRect placed = window->geometry();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->size(), placed.size()) << "placed at its real size";
    EXPECT_EQ(window->height(), MainWindow::kContentHeight + window->menuBar()->height());
    // Pulled in to end 10 pixels inside the screen; the borders the window
    // system adds are only known once it is shown, and may take a few of them.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), Screen()).contains(frame));
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide, a frame whose
    // right() is 1909 leaves 1920 - 1910 = 10.
    EXPECT_LE(Screen().width() - (frame.right() + 1), 10);
    EXPECT_LE(Screen().height() - (frame.bottom() + 1), 10);
}

TEST_F(StoredOptionsTest, OnlyARealMoveAfterTheWindowIsShownIsStored)
{
    window = StartProgram(kMacDescription);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    // Joined into one text so that either coordinate's key would be noticed.
    EXPECT_FALSE(StoredRows().join(' ').contains("window_position")) << "showing the window is no move";
    window->move(window->pos()); // the same place again
    QCoreApplication::processEvents();
    EXPECT_FALSE(StoredRows().join(' ').contains("window_position"));

    window->move(window->pos() + QPoint(40, 30));
    QCoreApplication::processEvents();
    // The first place 10, 60 plus the step 40, 30 gives 50, 90. The whole list is compared, so a
    // run under the mac description has stored nothing else by then.
    EXPECT_EQ(StoredRows(), QStringList({ "window_position_x=50", "window_position_y=90" }));
}

TEST_F(StoredOptionsTest, AnOptionChosenTwiceIsBackWhereItStartedEverywhere)
{
    window = StartProgram(kWindowsDescription);
    // Ties a menu item to the option it sets, the key it is stored under and the line it logs. The
    // flag is a function so that the value is read after each trigger, not once when the table is
    // built.
    struct Option { QAction* item; std::function<bool()> flag; QString key; QString line; };
    const std::vector<Option> options {
        { window->SpaceClearItem(), [&] { return window->UserOptions().SpaceClear(); }, "Space_Clear_Enable", "Space Clear meuitem pressed" },
        { window->SpaceLongpressExitItem(), [&] { return window->UserOptions().SpaceLongpressExit(); }, "Space_Longpress_Exit_Enable",
            "Space Longpress Exit meuitem pressed" },
        { window->ReleaseDevicesItem(), [&] { return window->UserOptions().ReleaseDevices(); }, "Release_Devices_Enable",
            "Release_Devices meuitem pressed" },
    };
    for (const Option& option : options) {
        // Not a fixed value, because the release option starts on in a first Windows run while the
        // other two start off.
        const bool before = option.item->isChecked();
        log.Clear();
        option.item->trigger();
        EXPECT_EQ(option.item->isChecked(), !before) << option.key.toStdString();
        EXPECT_EQ(option.flag(), !before);
        // LogBool() yields the same "True" and "False" as the stored rows hold.
        EXPECT_TRUE(StoredRows(PreferencesFile(PlatformFlavour::Windows)).contains(option.key + "=" + LogBool(!before)));
        option.item->trigger();
        EXPECT_EQ(option.item->isChecked(), before);
        EXPECT_EQ(option.flag(), before);
        EXPECT_TRUE(StoredRows(PreferencesFile(PlatformFlavour::Windows)).contains(option.key + "=" + LogBool(before)));
        // Each trigger logs its one line and nothing more; the line does not say which way the
        // option went.
        EXPECT_EQ(log.Lines(), QStringList({ option.line, option.line }));
    }
}

} // namespace
