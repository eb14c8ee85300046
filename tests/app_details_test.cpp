// The inspector in the main window: the ways it opens (Ctrl+I, Enter and a
// double-click on a row, "Inspect…" in the data list's menu, on the row it was
// opened on), following the chosen or newest row, timing kept for messages
// the list hides, Clear emptying the channels, and its place kept.

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "StoredPreferences.h"
#include "WindowFixtures.h"
#include "app/ListMenus.h"
#include "commands/FilterOptions.h"
#include "commands/DetailsCommands.h"
#include "display/DataListView.h"
#include "display/HexDumpModel.h"
#include "display/DetailsWindow.h"

namespace {

class InspectorTest : public WindowDisplayTickTest {
protected:
    DetailsWindow& Inspector() { return window->Inspecting().Window(); }
    QString Message() { return Inspector().MessageText(); }
    void CloseInspector()
    {
        Inspector().close();
        ASSERT_FALSE(Inspector().isVisible());
    }
};

TEST_F(InspectorTest, OpensOnCtrlIEnterADoubleClickAndTheMenuItemOnTheirRow)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0xB0, 0x07, 0x64, 0xC0, 0x05 });
    Tick();
    DataListView* view = window->DataList();
    EXPECT_FALSE(Inspector().isVisible());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(Inspector().isVisible()) << "Ctrl+I";
    EXPECT_TRUE(Message().startsWith("Newest (no row is selected): row 3, from Keys")) << Message().toStdString();
    EXPECT_TRUE(Message().contains("Program: 5 (6 counted from 1)"));
    CloseInspector();

    view->SelectRow(1);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(Inspector().isVisible()) << "Enter";
    EXPECT_TRUE(Message().startsWith("Selected: row 2, from Keys")) << Message().toStdString();
    EXPECT_TRUE(Message().contains("Controller 7: Channel Volume"));
    CloseInspector();

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(0, 2).center());
    ASSERT_TRUE(Inspector().isVisible()) << "a double-click";
    EXPECT_EQ(view->SelectedRow(), 0);
    EXPECT_TRUE(Message().contains("Note: 60 (C 5)"));
    CloseInspector();

    // The menu opened on row 2 (a right-click chooses no row): "Inspect…" chooses it.
    QMenu* menu = window->RightClickMenus().DataListMenu();
    emit view->customContextMenuRequested(view->CellRect(2, 2).center());
    QAction* inspect = window->RightClickMenus().Item("Inspect");
    ASSERT_NE(inspect, nullptr);
    EXPECT_EQ(inspect->text(), "Inspect…");
    EXPECT_EQ(view->SelectedRow(), 0) << "opening the menu chose nothing";
    menu->hide();
    inspect->trigger();
    ASSERT_TRUE(Inspector().isVisible()) << "Inspect…";
    EXPECT_EQ(view->SelectedRow(), 2);
    EXPECT_TRUE(Message().startsWith("Selected: row 3, from Keys"));
}

// The bar's "Capture" menu holds the data list's commands with their
// shortcuts (not About and Quit, which keep their designed menus), and acts
// on the chosen row.
TEST_F(InspectorTest, TheCaptureMenuOfTheBarHoldsTheListsCommandsForTheChosenRow)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0xB0, 0x07, 0x64, 0x80, 0x3C, 0x00 });
    Tick();
    QMenu* capture = window->RightClickMenus().BarMenu();
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(window->menuBar()->actions().contains(capture->menuAction()));
    QStringList items;
    QStringList listItems;
    for (QAction* item : capture->actions())
        if (!item->isSeparator())
            items << item->text() + (item->shortcut().isEmpty() ? QString() : "\t" + item->shortcut().toString());
    for (QAction* item : window->RightClickMenus().DataListMenu()->actions())
        if (!item->isSeparator() && !item->text().startsWith("About") && !item->text().remove(QChar(0x26)).startsWith("Quit"))
            listItems << item->text() + (item->shortcut().isEmpty() ? QString() : "\t" + item->shortcut().toString());
    EXPECT_EQ(items, listItems);
    for (const char* withKeys : { "Inspect…\tCtrl+I", "Filter…\tCtrl+L", "Find…\tCtrl+F", "Save Rows As…\tCtrl+S" })
        EXPECT_TRUE(items.contains(QString::fromUtf8(withKeys))) << withKeys << " in " << items.join(" | ").toStdString();
    EXPECT_FALSE(items.join(' ').contains("About")) << "About and Quit keep their designed menus";

    window->DataList()->SelectRow(1);
    emit capture->aboutToShow();
    EXPECT_FALSE(window->RightClickMenus().Item("SaveSysExAs")->isEnabled()) << "the chosen row is no SysEx";
    window->RightClickMenus().Item("Inspect")->trigger();
    ASSERT_TRUE(Inspector().isVisible());
    EXPECT_TRUE(Message().startsWith("Selected: row 2, from Keys")) << Message().toStdString();
}

TEST_F(InspectorTest, FollowsTheChosenRowAndWhileNoneIsChosenTheNewest)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    window->Inspecting().Inspect();
    EXPECT_TRUE(Message().contains("Note On, channel 1"));
    Send("Keys", { 0xE0, 0x00, 0x60 });
    Tick();
    window->Inspecting().Refresh();
    EXPECT_TRUE(Message().contains("Pitch Bend, channel 1")) << "the newest row";
    EXPECT_TRUE(Message().contains("Value: +4096"));

    window->DataList()->SelectRow(0);
    EXPECT_TRUE(Message().startsWith("Selected: row 1")) << "at once, with no refresh";
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Tick();
    window->Inspecting().Refresh();
    EXPECT_TRUE(Message().contains("Note On, channel 1")) << "the chosen row stays";
    EXPECT_FALSE(Inspector().DumpShown());
}

// A running clock is not redrawn five times a second: rows the list does not
// scroll to show in the inspector within a second, a note at once.
TEST_F(InspectorTest, AClocksTicksShowWithinASecondAndANoteSoon)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    window->Inspecting().Inspect();
    ASSERT_TRUE(Message().contains("Note On, channel 1"));
    Send("Keys", { 0xF8 });
    Tick();
    QTest::qWait(DetailsCommands::kRefreshMs + 150);
    EXPECT_TRUE(Message().contains("Note On, channel 1")) << "a tick is not worth a refresh of its own: " << Message().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message().contains("Timing Clock"); }, DetailsCommands::kQuietRefreshMs + 500))
        << Message().toStdString();

    Send("Keys", { 0xF8, 0xB0, 0x07, 0x40 });
    Tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Message().contains("Control Change"); }, DetailsCommands::kRefreshMs + 150))
        << "a row the list scrolls to shows soon: " << Message().toStdString();
}

TEST_F(InspectorTest, ASysExShowsWholeAsAHexDumpFromAnyOfItsRows)
{
    StartWindow({ "Synth" });
    // Identity Reply from Korg, longer than one line of the dump.
    Send("Synth", { 0xF0, 0x7E, 0x01, 0x06, 0x02, 0x42, 0x13, 0x01, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7 });
    Send("Synth", { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 });
    while (List().Count() < 34)
        Tick();
    window->DataList()->SelectRow(20);
    window->Inspecting().Inspect();
    EXPECT_TRUE(Message().contains("Manufacturer: Yamaha Corporation (43)")) << Message().toStdString();
    EXPECT_TRUE(Message().contains("Bytes: 19, in hex below"));
    EXPECT_TRUE(Inspector().DumpShown());
    ASSERT_EQ(Inspector().Dump().rowCount(), 2);
    EXPECT_TRUE(Inspector().Dump().index(1).data().toString().startsWith("00000010  00 00 F7"));
    window->DataList()->SelectRow(3);
    EXPECT_TRUE(Message().contains("Manufacturer: Korg Inc. (42)"));
    EXPECT_TRUE(Message().contains("Family: 147 (13 01, LSB first)"));
}

TEST_F(InspectorTest, TimingCountsClocksTheListHidesAndClearEmptiesTheChannels)
{
    StartWindow({ "Clock" });
    window->RightClickMenus().Item("HideTimingClock")->trigger();
    // A clock at 125 BPM: one every 20 ms.
    for (int k = 0; k < 30; ++k) {
        standin::SetTime(5000 + 20 * k);
        Send("Clock", { 0xF8 });
    }
    Send("Clock", { 0x90, 0x30, 0x50 });
    Tick();
    EXPECT_EQ(List().Count(), 1) << "the clock has no rows";
    window->Inspecting().Inspect();
    EXPECT_TRUE(Inspector().TimingText().startsWith("Clock: clock 125.0 BPM")) << Inspector().TimingText().toStdString();
    EXPECT_TRUE(Inspector().ChannelsText().contains("Clock, channel 1: notes held: 48 (C 4) velocity 80")) << Inspector().ChannelsText().toStdString();

    QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Inspector().ChannelsText(), "No channel message yet.");
    EXPECT_TRUE(Message().startsWith("No rows yet"));
}

TEST_F(InspectorTest, ItsPlaceIsStoredWhenItClosesAndUsedWhenItOpens)
{
    StartWindow({ "Keys" });
    window->Inspecting().Inspect();
    Inspector().setGeometry(QRect(120, 140, 500, 400));
    CloseInspector();
    EXPECT_EQ(window->UserOptions().InspectorGeometry(), QRect(120, 140, 500, 400));

    RestartProgram(window, kMacDescription);
    window->Inspecting().Inspect();
    EXPECT_EQ(Inspector().geometry(), QRect(120, 140, 500, 400));
}

} // namespace
