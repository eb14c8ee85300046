// "New List Window": the live capture in a resizable window of its own. Rows
// arrive in it as in the program's list, its filter is its own (starting as
// the live list's), its Clear empties the capture, it remembers where it was
// left, the next one cascades, and it ends with the program's window.

#include <QAbstractItemModel>
#include <QMenu>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "RowTexts.h"
#include "WindowFixtures.h"
#include "app/LiveListWindow.h"
#include "capture/LiveCaptureView.h"
#include "commands/FilterOptions.h"
#include "display/DataListView.h"

namespace {

class ListWindowTest : public WindowDisplayTickTest {
protected:
    void SetUp() override
    {
        WindowDisplayTickTest::SetUp();
        StartWindow({ "Keys" });
    }
    // Notes on channels 1 and 2.
    void SendNotes(int count)
    {
        for (int note = 0; note < count; ++note)
            Send("Keys", { static_cast<uint8_t>(0x90 | (note % 2)), static_cast<uint8_t>(0x30 + note % 40), 0x64 });
        Tick();
    }
    static QStringList Rows(const RowView& view) { return RowTexts(view); }
};

TEST_F(ListWindowTest, RowsArriveAsInTheLiveListThroughAFilterOfItsOwn)
{
    // The live list hides channel 1 when the window opens: so does the window, at first.
    ViewFilter liveFilter;
    liveFilter.SetChannelHidden(0, true);
    window->Filter().SetFilter(liveFilter);
    SendNotes(6);
    LiveListWindow* opened = window->NewListWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), "Live MIDI Data — Orvelle MIDI Monitor");
    EXPECT_EQ(opened->DataList()->accessibleName(), "Live MIDI Data") << "apart from the program's list";
    EXPECT_EQ(Rows(opened->LiveView().View()), Rows(List()));
    EXPECT_EQ(opened->DataBox()->title(), "MIDI Data (showing 3 of 6)");

    // Its own filter changes nothing in the program's list, nor the other way round.
    opened->Filter().Reset();
    EXPECT_EQ(opened->LiveView().View().Count(), 6);
    EXPECT_EQ(List().Count(), 3);
    window->Filter().Reset();
    ViewFilter onlyChannelOne;
    onlyChannelOne.SetChannelHidden(1, true);
    opened->Filter().SetFilter(onlyChannelOne);
    EXPECT_EQ(List().Count(), 6);
    EXPECT_EQ(opened->LiveView().View().Count(), 3);

    // Rows that come later arrive in both, each through its filter.
    SendNotes(100);
    EXPECT_EQ(List().Count(), 106);
    EXPECT_EQ(opened->LiveView().View().Count(), 53);
    EXPECT_EQ(opened->DataList()->model()->rowCount(), 53) << "its list shows them";
    EXPECT_EQ(opened->DataBox()->title(), "MIDI Data (showing 53 of 106)");
    const QScrollBar* bar = opened->DataList()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "it follows new rows as the program's list does";

    // Its Clear empties the capture: both lists.
    auto* clear = opened->findChild<QPushButton*>("LiveListClear");
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(opened->LiveView().View().Count(), 0);
    SendNotes(2);
    EXPECT_EQ(opened->LiveView().View().Count(), 1);
    EXPECT_EQ(List().Count(), 2);
}

// Active sensing is read or not for the whole program; a list window hides
// what is read by its own "Hide Active Sensing".
TEST_F(ListWindowTest, ActiveSensingIsHiddenInItsViewOnlyWhereTheProgramReadsIt)
{
    SendNotes(2);
    LiveListWindow* opened = window->NewListWindow();
    ASSERT_TRUE(opened->Filter().IsHidden(FilterOptions::Kind::ActiveSensing)) << "as the program's list, at first";
    EXPECT_EQ(opened->DataBox()->title(), "MIDI Data") << "nothing read is hidden: titled as the program's list is";

    window->Filter().SetHidden(FilterOptions::Kind::ActiveSensing, false);
    Send("Keys", { 0xFE, 0x90, 0x3C, 0x64 });
    Tick();
    EXPECT_EQ(List().Count(), 4) << "the program reads active sensing now";
    EXPECT_EQ(opened->LiveView().View().Count(), 3);
    EXPECT_EQ(opened->DataBox()->title(), "MIDI Data (showing 3 of 4)");
    opened->Filter().SetHidden(FilterOptions::Kind::ActiveSensing, false);
    EXPECT_EQ(opened->LiveView().View().Count(), 4);
    EXPECT_TRUE(monitor->ActiveSensingRead()) << "a list window does not decide what is read";
    opened->Filter().SetHidden(FilterOptions::Kind::ActiveSensing, true);
    EXPECT_TRUE(monitor->ActiveSensingRead());
}

TEST_F(ListWindowTest, ItIsResizableOpensFromTheCaptureMenuAndKeepsItsPlace)
{
    QAction* item = window->RightClickMenus().Item("NewListWindow");
    ASSERT_NE(item, nullptr) << "in the data list's menu, and so in the Capture menu";
    EXPECT_TRUE(window->RightClickMenus().BarMenu()->actions().contains(item));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    item->trigger();
    ASSERT_EQ(window->ListWindows().size(), 1);
    LiveListWindow& first = *window->ListWindows().first();
    EXPECT_NE(first.minimumSize(), first.maximumSize()) << "resizable, unlike the program's window";
    first.resize(900, 700);
    EXPECT_EQ(first.size(), QSize(900, 700));

    // The next one opens down and right of it, not over it.
    LiveListWindow* second = window->NewListWindow();
    EXPECT_GT(second->frameGeometry().top(), first.frameGeometry().top());
    EXPECT_GT(second->frameGeometry().left(), first.frameGeometry().left());
    second->close();

    // Where the last one was left is where the next opens.
    first.setGeometry(QRect(120, 90, 700, 500));
    const QRect left = first.geometry();
    first.close();
    EXPECT_EQ(window->UserOptions().ListWindowGeometry(), left);
    EXPECT_TRUE(window->ListWindows().isEmpty());
    LiveListWindow* again = window->NewListWindow();
    EXPECT_EQ(again->size(), left.size());
    EXPECT_LE((again->geometry().topLeft() - left.topLeft()).manhattanLength(), 8);
}

TEST_F(ListWindowTest, AListWindowLeftOpenEndsWithTheProgramsWindow)
{
    QPointer<LiveListWindow> opened = window->NewListWindow();
    SendNotes(3);
    EndProgram(window);
    EXPECT_TRUE(opened.isNull());
}

} // namespace
