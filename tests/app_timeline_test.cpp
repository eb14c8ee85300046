// The timeline in the main window: Ctrl+G and its menu items, its title; a
// message chosen in it chosen in the list and back; Left and Right from
// message to message with the time between them measured; Enter inspects;
// the statistics of everything or only of what the list shows, against counts
// made here; a note stuck; a picture saved as PNG and SVG; its place and
// choices kept under their own keys; what a screen reader is told.

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "StoredPreferences.h"
#include "WindowFixtures.h"
#include "app/ListMenus.h"
#include "capture/TimelineSummary.h"
#include "commands/DetailsCommands.h"
#include "commands/FilterOptions.h"
#include "commands/SaveCommands.h"
#include "commands/TimelineCommands.h"
#include "display/DataListView.h"
#include "display/DetailsWindow.h"
#include "display/StatisticsModel.h"
#include "display/TimelineView.h"
#include "display/TimelineWindow.h"

namespace {

class TimelineTest : public WindowDisplayTickTest {
protected:
    TimelineCommands& Timeline() { return window->DataListCommands().Timeline(); }
    TimelineWindow& Window() { return Timeline().Window(); }
    TimelineView& View() { return Window().View(); }
    StatisticsModel& Statistics() { return Window().Statistics(); }
    // The statistics row of `name` below `parent`.
    QModelIndex RowNamed(const QString& name, const QModelIndex& parent = {})
    {
        // The first match wins, and an unknown name gives an invalid index. An invalid `parent`
        // means the top level, so looking up a channel below a device that is not there searches
        // the devices instead.
        for (int row = 0; row < Statistics().rowCount(parent); ++row)
            if (Statistics().Text(Statistics().index(row, 0, parent)) == name)
                return Statistics().index(row, 0, parent);
        return {};
    }
    // Any index of the row will do, because the column is taken from the argument.
    QString Cell(const QModelIndex& row, int column) { return Statistics().Text(row.siblingAtColumn(column)); }
};

TEST_F(TimelineTest, OpensOnCtrlGAndFromBothMenusTitledWithItsCapture)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    // The window is hidden before the key is pressed, so its showing afterwards can only come from
    // the shortcut.
    EXPECT_FALSE(Window().isVisible());
    window->activateWindow();
    // Qt gives shortcuts to the active window only; without this wait the key press could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->DataList(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(Window().isVisible()) << "Ctrl+G";
    EXPECT_EQ(Window().windowTitle(), "Timeline — Live MIDI Data — Orvelle MIDI Monitor");
    EXPECT_TRUE(Window().FollowButton().isVisible() && Window().FollowButton().isChecked()) << "the live capture is followed";
    // Closed so that the menu item below has to open it again.
    Window().close();

    QAction* item = window->RightClickMenus().Item("Timeline");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Timeline…");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_TRUE(window->RightClickMenus().BarMenu()->actions().contains(item)) << "in the Capture menu too";
    item->trigger();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&Window())->role(), QAccessible::Window) << "a frame named by its title";
}

TEST_F(TimelineTest, AMessageChosenInItIsChosenInTheListAndBack)
{
    StartWindow({ "Keys", "Pads" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    standin::SetTime(5400);
    Send("Pads", { 0xC0, 0x05 });
    Tick();
    standin::SetTime(5800);
    Send("Keys", { 0x80, 0x3C, 0x00 });
    Tick();
    Timeline().Show();
    View().resize(900, 400);
    // Following is turned off and the whole capture fitted before the click is worked out, since
    // its position depends on From() and MsPerPixel().
    View().SetFollowing(false);
    View().FitAll();
    Timeline().Refresh();
    // A click on the program change: Pads' lane, at 5,400 ms.
    const LaneRow& pads = View().Lanes().Rows()[static_cast<size_t>(View().Lanes().LaneOf(1, TimelineLane::kWholeDevice))];
    // Across, the lane labels' width plus the milliseconds from the left edge divided by those a
    // pixel covers; down, the middle of the lane, so rounding cannot miss the row.
    const QPoint at(TimelineScene::kLabelWidth + static_cast<int>((5400 - View().From()) / View().MsPerPixel()),
        TimelineScene::kLanesTop + pads.top + pads.height / 2);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(View().CursorMessage(), 1);
    EXPECT_EQ(window->DataList()->SelectedRow(), 1) << "the list chose its row";
    EXPECT_TRUE(Window().AtCursor().text().contains("Program Change")) << Window().AtCursor().text().toStdString();
    // The text counts rows from 1, the cursor from 0: message 1 is row 2.
    EXPECT_TRUE(Window().AtCursor().text().contains("(row 2 of the list)")) << Window().AtCursor().text().toStdString();

    // The list's choice shows in the timeline.
    window->DataList()->ChooseRow(2);
    EXPECT_EQ(View().CursorMessage(), 2);
    EXPECT_TRUE(Window().AtCursor().text().contains("Note Off")) << Window().AtCursor().text().toStdString();

    // Left and Right step from message to message; the time between the last two is measured.
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_EQ(View().CursorMessage(), 1);
    EXPECT_EQ(window->DataList()->SelectedRow(), 1);
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_EQ(View().CursorMessage(), 0);
    // The cursor went from message 1 to message 0, so 5,400 - 5,000 = 400 ms, told with the
    // earlier time first although the step went backwards.
    EXPECT_EQ(Window().Measured().text(), "400 ms between 5.000 s and 5.400 s");
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_EQ(View().CursorMessage(), 0) << "the first stays the first";

    // Enter inspects the message at the cursor.
    QTest::keyClick(&View(), Qt::Key_Return);
    ASSERT_TRUE(window->Inspecting().Window().isVisible());
    EXPECT_TRUE(window->Inspecting().Window().MessageText().startsWith("Selected: row 1, from Keys"))
        << window->Inspecting().Window().MessageText().toStdString();
}

TEST_F(TimelineTest, TellsAScreenReaderWhatIsAtTheCursor)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64 });
    Tick();
    Timeline().Show();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&View());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Timeline");
    View().setFocus();
    // No message has been chosen yet, so Right takes the cursor to the only one there is.
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_TRUE(canvas->text(QAccessible::Description).startsWith("Note On, channel 1; Note: 60 (C 5)"))
        << canvas->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(canvas->text(QAccessible::Description).contains("from Keys at 5.000 s"));
    QAccessibleInterface* statistics = QAccessible::queryAccessibleInterface(&Window().StatisticsTable());
    ASSERT_NE(statistics, nullptr);
    EXPECT_NE(statistics->tableInterface(), nullptr) << "read as a table";
    EXPECT_EQ(statistics->text(QAccessible::Name), "Statistics");
}

// The counts made here from what was sent, against the table's, with and
// without the list's filter.
TEST_F(TimelineTest, CountsEachDeviceAndChannelOfAllOrOfWhatTheListShows)
{
    StartWindow({ "Keys", "Pads" });
    std::map<QString, int> sent;
    // Channels take turns, so of the 40 notes channel 1 gets 14 and channels 2 and 3 get 13 each;
    // every fourth turn adds a clock from Pads, 10 in all.
    for (int k = 0; k < 40; ++k) {
        const auto channel = static_cast<uint8_t>(k % 3);
        Send("Keys", { static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(60 + k % 12), 100 });
        ++sent["Keys"];
        // The channel in the status byte counts from 0 and the table's from 1. A slash in the key
        // marks a row below its device.
        ++sent[QStringLiteral("Keys/Channel %1").arg(channel + 1)];
        if (k % 4 == 0) {
            Send("Pads", { 0xF8 });
            ++sent["Pads"];
            ++sent["Pads/No channel"];
        }
    }
    Tick();
    Timeline().Show();
    Timeline().Refresh();
    for (const auto& [what, count] : sent) {
        const QStringList path = what.split('/');
        QModelIndex row = RowNamed(path[0]);
        if (path.size() > 1)
            row = RowNamed(path[1], row);
        ASSERT_TRUE(row.isValid()) << what.toStdString();
        EXPECT_EQ(Cell(row, StatisticsModel::Messages), QString::number(count)) << what.toStdString();
    }
    // Keys sent 40 of the 50 messages, so its share is 80.0%, with one decimal.
    EXPECT_EQ(Cell(RowNamed("Keys"), StatisticsModel::Share), QStringLiteral("%1%").arg(100.0 * 40 / 50, 0, 'f', 1));

    // Channel 2 hidden, counting only what the list shows: its row goes.
    ViewFilter filter;
    // Channels count from 0 here, so 1 is the row named Channel 2.
    filter.SetChannelHidden(1, true);
    window->Filter().SetFilter(filter);
    Window().CountShownOnly().setChecked(true);
    // The count for the new choice has to be complete before the cells are read.
    Timeline().FinishCounting();
    EXPECT_FALSE(RowNamed("Channel 2", RowNamed("Keys")).isValid());
    // 40 - 13 = 27: the device's total leaves out the hidden channel too.
    EXPECT_EQ(Cell(RowNamed("Keys"), StatisticsModel::Messages), QString::number(40 - sent["Keys/Channel 2"]));
    EXPECT_EQ(Cell(RowNamed("Channel 1", RowNamed("Keys")), StatisticsModel::Messages), QString::number(sent["Keys/Channel 1"]));
    EXPECT_TRUE(StoredRows().contains("Timeline_Count_Shown_Only=True")) << StoredRows().join(", ").toStdString();
    // The filter still hides channel 2; only the choice of what to count changes, and that alone
    // brings the row back.
    Window().CountShownOnly().setChecked(false);
    Timeline().Refresh();
    EXPECT_EQ(Cell(RowNamed("Channel 2", RowNamed("Keys")), StatisticsModel::Messages), QString::number(sent["Keys/Channel 2"]));
}

TEST_F(TimelineTest, NamesANoteStillHeldAfterAllNotesOffAndOneHeldLongerThanTheTimeSet)
{
    StartWindow({ "Keys" });
    // Two notes go down at 5,000 ms, 60 and 64. Only 64 is released, at 5,100 ms, so one is left
    // to be named.
    Send("Keys", { 0x90, 0x3C, 0x64, 0x90, 0x40, 0x64 });
    Tick();
    standin::SetTime(5100);
    Send("Keys", { 0x80, 0x40, 0x00 });
    Tick();
    standin::SetTime(6000);
    Send("Keys", { 0xB0, 0x7B, 0x00 }); // All Notes Off, C still held
    Tick();
    standin::SetTime(6500);
    // A later message takes the capture to 6,500 ms, when note 60 has been down for 1.5 seconds,
    // longer than the one second set below.
    Send("Keys", { 0xB0, 0x01, 0x10 });
    Tick();
    Timeline().Show();
    Timeline().Refresh();
    const QModelIndex channel = RowNamed("Channel 1", RowNamed("Keys"));
    EXPECT_EQ(Cell(channel, StatisticsModel::Stuck), "60 (C 5), held after All Notes Off");
    // The device's row begins with the number of its stuck notes, the channel's row with the note
    // itself.
    EXPECT_TRUE(Cell(RowNamed("Keys"), StatisticsModel::Stuck).startsWith("1 (")) << Cell(RowNamed("Keys"), StatisticsModel::Stuck).toStdString();
    Window().StuckSeconds().setValue(1);
    EXPECT_TRUE(StoredRows().contains("Timeline_Stuck_Seconds=1"));
    Timeline().Refresh();
    EXPECT_TRUE(Cell(channel, StatisticsModel::Stuck).startsWith("60 (C 5), held ")) << Cell(channel, StatisticsModel::Stuck).toStdString();
}

TEST_F(TimelineTest, SavesItsPictureAsPngAndSvg)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00 });
    Tick();
    Timeline().Show();
    // The argument chooses the format: false for PNG, true for SVG.
    const QByteArray png = Window().Picture(false);
    EXPECT_TRUE(png.startsWith("\x89PNG")) << "a PNG file";
    const QByteArray svg = Window().Picture(true);
    EXPECT_TRUE(svg.contains("<svg")) << "an SVG file";
    EXPECT_TRUE(svg.contains("Keys")) << "with its lanes named";
    const QString path = RunFolder() + "/picture.svg";
    EXPECT_EQ(window->Saving().SavePictureTo(path, svg), QString());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must hold exactly the bytes handed over, not a picture drawn afresh.
    EXPECT_EQ(saved.readAll(), svg);
}

TEST_F(TimelineTest, KeepsItsPlaceUnderItsOwnKeys)
{
    StartWindow({ "Keys" });
    Timeline().Show();
    // Moved from where it opened, so that a window put back at its default place would not pass.
    Window().move(Window().pos() + QPoint(30, 20));
    Window().close();
    const QStringList stored = StoredRows();
    for (const char* key : { "Timeline_X=", "Timeline_Y=", "Timeline_Width=", "Timeline_Height=" })
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const QString& row) { return row.startsWith(key); })) << key;
    // Read before the restart, because afterwards Window() is the new program's window.
    const QRect left = Window().geometry();
    RestartProgram(window, kMacDescription);
    Timeline().Show();
    EXPECT_EQ(Window().geometry(), left) << "where it was left";
}

} // namespace
