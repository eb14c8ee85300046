// The filter and find in the main window: the Filter window's boxes applied
// at once and stored under their keys for the next run, the data box saying
// how much is shown, the chosen row kept across a change, saving and copying
// what is shown, and Find stepping through what is shown.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "StoredPreferences.h"
#include "WindowFixtures.h"
#include "app/ListMenus.h"
#include "commands/FilterCommands.h"
#include "commands/FilterOptions.h"
#include "commands/FindCommands.h"
#include "commands/SaveCommands.h"
#include "display/DataListView.h"
#include "display/FilterWindow.h"
#include "display/FindWindow.h"

namespace {

// Drives the main window as a user would: MIDI bytes are sent to named devices, a tick brings them
// into the list, and the Filter window, the right-click menu or the Find commands are then worked.
// The outcome is read back from the visible rows, the data box's title, the selection and the
// stored preferences. Filter() goes through window at each call, so it still reaches the right
// Filter window after a restart.
class FilterTest : public WindowDisplayTickTest {
protected:
    FilterWindow& Filter() { return window->FilterWindow().Window(); }
    // Uses click() so that the box reports a user's click as well as the new state; a greyed box
    // ignores it. The ASSERT leaves only this helper, and it needs the void return type to
    // compile.
    void Press(QCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        box->click();
    }
    QString Title() const { return window->DataBox()->title(); }
};

TEST_F(FilterTest, TheBoxesApplyAtOnceTheBoxSaysWhatIsShownAndTheChoiceIsStored)
{
    StartWindow({ "Keys", "Pads" });
    // Four rows from Keys: a note on channel 1, a note on channel 2, then controllers 7 and 1 on
    // channel 1. Pads adds a channel 10 note and a timing clock, which makes six.
    Send("Keys", { 0x90, 0x3C, 0x64, 0x91, 0x40, 0x50, 0xB0, 0x07, 0x64, 0xB0, 0x01, 0x10 });
    Send("Pads", { 0x99, 0x24, 0x7F, 0xF8 });
    Tick();
    ASSERT_EQ(List().Count(), 6);
    EXPECT_EQ(Title(), "MIDI Data");

    window->FilterWindow().ShowWindow();
    EXPECT_TRUE(Filter().isVisible());
    // Channel boxes count from 0, so 1 is status 0x91. Only the second note goes, and the clock
    // stays because it has no channel: 6 - 1 = 5.
    Press(Filter().ChannelBox(1)); // "Channel 2"
    EXPECT_EQ(Events(), QStringList({ "Note On", "Control Change", "Control Change", "Note On", "Timing Clock" }));
    EXPECT_EQ(Title(), "MIDI Data (showing 5 of 6)");
    // Takes out both Pads rows, the note and the clock: 5 - 2 = 3.
    Press(Filter().DeviceBox("Pads"));
    EXPECT_EQ(List().Count(), 3);
    Press(Filter().KindBox(ViewFilter::Kind::TimingClock));
    window->RightClickMenus().Refresh();
    EXPECT_TRUE(window->RightClickMenus().Item("HideTimingClock")->isChecked()) << "the menu's switch is the same filter";
    Filter().ControllersField()->setText("1, 64-69");
    // setText() does not emit textEdited, which Qt keeps for typing, so the signal is sent by
    // hand.
    emit Filter().ControllersField()->textEdited(Filter().ControllersField()->text());
    EXPECT_EQ(Events(), QStringList({ "Note On", "Control Change" })) << "controller 1 hidden, 7 shown";

    // Stored channels count from 1, unlike the box index, and the range 64-69 is written out
    // number by number. The timing clock is looked up in the unfiltered rows below because its key
    // has no "Filter_" in it.
    const QStringList stored = StoredRows().filter("Filter_");
    EXPECT_TRUE(stored.contains("Filter_Hidden_Channels=2")) << stored.join(' ').toStdString();
    EXPECT_TRUE(stored.contains("Filter_Hidden_Devices=[\"Pads\"]")) << stored.join(' ').toStdString();
    EXPECT_TRUE(stored.contains("Filter_Hidden_Controllers=1,64,65,66,67,68,69")) << stored.join(' ').toStdString();
    EXPECT_TRUE(StoredRows().contains("Hide_Timing_Clock=True"));

    RestartProgram(window, kMacDescription);
    const ViewFilter again = window->Filter().Filter();
    EXPECT_TRUE(again.ChannelHidden(1));
    EXPECT_EQ(again.hiddenDevices, QStringList({ "Pads" }));
    EXPECT_TRUE(again.hiddenControllers.test(1));
    EXPECT_TRUE(again.hiddenControllers.test(69));
    EXPECT_TRUE(again.KindHidden(ViewFilter::Kind::TimingClock));
    EXPECT_EQ(window->Monitor().View().Filter(), again) << "applied at start";
}

// A device's name may be of any length: the Filter window cuts it with an
// ellipsis (whole in its tooltip and for screen readers), still hides the
// device by its whole name, and fits the screen it opens on.
TEST_F(FilterTest, ALongDeviceNameIsCutAndTheWindowFitsTheScreen)
{
    const QByteArray name = "Studio Rack " + QByteArray(280, 'x') + " End";
    StartWindow({ name.constData(), "Keys" });
    Send(name.constData(), { 0x90, 0x3C, 0x64 });
    Send("Keys", { 0x90, 0x3E, 0x64 });
    Tick();
    window->FilterWindow().ShowWindow();
    QCheckBox* box = Filter().DeviceBox(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->text().size(), 60) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QChar(0x2026))) << "an ellipsis says it is cut";
    EXPECT_EQ(box->accessibleName(), QString::fromLatin1(name));
    EXPECT_EQ(box->toolTip(), QString::fromLatin1(name));
    EXPECT_TRUE(Filter().DeviceBox("Keys")->toolTip().isEmpty()) << "a name shown whole needs no tooltip";
    Press(box);
    EXPECT_EQ(Events(), QStringList({ "Note On" }));
    EXPECT_EQ(window->Filter().Filter().hiddenDevices, QStringList({ QString::fromLatin1(name) }));
    const QRect room = Filter().screen()->availableGeometry();
    EXPECT_LE(Filter().frameGeometry().width(), room.width());
    EXPECT_TRUE(room.contains(Filter().geometry())) << Filter().geometry().x() << "," << Filter().geometry().y() << " " << Filter().width() << "x" << Filter().height();
}

// A window larger than its screen (a large scale, a small screen) opens no
// larger than the screen, its choices scrolling.
TEST_F(FilterTest, TheFilterWindowScrollsWhereTheScreenIsTooSmall)
{
    StartWindow({ "Keys" });
    const QRect room = window->screen()->availableGeometry();
    window->FilterWindow().Window().setMinimumSize(0, 0);
    QWidget* inside = window->FilterWindow().Window().findChild<QScrollArea*>()->widget();
    inside->setMinimumHeight(room.height() * 2); // as at twice the scale on a small screen
    window->FilterWindow().ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Filter()));
    EXPECT_LE(Filter().height(), room.height());
    EXPECT_TRUE(Filter().findChild<QScrollArea*>()->verticalScrollBar()->isVisible()) << "what does not fit scrolls";
}

// Active sensing that is not read at all cannot be shown by the filter: its
// box says so while "Hide Active Sensing" is on, and is the filter's again
// once it is off.
TEST_F(FilterTest, TheActiveSensingBoxSaysItIsNotReadWhileHideActiveSensingIsOn)
{
    StartWindow({ "Keys" });
    window->FilterWindow().ShowWindow();
    QCheckBox* box = Filter().KindBox(ViewFilter::Kind::ActiveSensing);
    // Reads the box afresh at each call. isVisibleTo() asks whether the note itself is hidden,
    // whatever the state of the Filter window on the screen.
    const auto state = [&] {
        return QStringList { box->isChecked() ? "ticked" : "unticked", box->isEnabled() ? "enabled" : "greyed",
            Filter().ActiveSensingNote()->isVisibleTo(&Filter()) ? "note" : "no note" };
    };
    EXPECT_EQ(state(), QStringList({ "unticked", "greyed", "note" })) << "hidden by default";
    EXPECT_EQ(box->accessibleDescription(), Filter().ActiveSensingNote()->text());

    // The option is on at first, so this trigger switches it off.
    window->RightClickMenus().Item("HideActiveSensing")->trigger();
    EXPECT_EQ(state(), QStringList({ "ticked", "enabled", "no note" }));
    Send("Keys", { 0xFE });
    Tick();
    EXPECT_EQ(Events(), QStringList({ "Active Sensing" }));
    // Works only now that the box is enabled. The row has been read and stays so; unticking merely
    // filters it out.
    Press(box);
    EXPECT_EQ(List().Count(), 0) << "the box filters what is read";

    window->RightClickMenus().Item("HideActiveSensing")->trigger();
    EXPECT_EQ(state(), QStringList({ "unticked", "greyed", "note" }));
    // Unticked here but ticked after the first switch-off: the difference is the user's own click
    // in between.
    window->RightClickMenus().Item("HideActiveSensing")->trigger();
    EXPECT_EQ(state(), QStringList({ "unticked", "enabled", "no note" })) << "the filter's own choice comes back";
}

TEST_F(FilterTest, TheChosenRowStaysChosenAndSavingAndCopyingTakeWhatIsShown)
{
    StartWindow({ "Keys" });
    Send("Keys", { 0x90, 0x3C, 0x64, 0x91, 0x40, 0x50, 0x90, 0x3E, 0x64, 0xF8 });
    Tick();
    // Rows are 0: note 60, 1: note 64 on channel 2, 2: note 62, 3: clock. Hiding channel 2 removes
    // row 1, so the selection must move from 2 to 1 to stay on note 62.
    window->DataList()->SelectRow(2); // channel 1's second note
    window->FilterWindow().ShowWindow();
    Press(Filter().ChannelBox(1));
    EXPECT_EQ(window->DataList()->SelectedRow(), 1) << "the same row, one place up";

    // Emptied first so that text left from earlier cannot satisfy the checks.
    QApplication::clipboard()->clear();
    window->Saving().CopyAllRows();
    EXPECT_EQ(QApplication::clipboard()->text().count('\n'), 3) << "three rows shown, three copied";
    EXPECT_FALSE(QApplication::clipboard()->text().contains("64 (E 5)"));

    window->RightClickMenus().Refresh(); // as the menu is before it shows
    ASSERT_TRUE(window->RightClickMenus().Item("ResetFilter")->isEnabled()) << "offered while something is hidden";
    window->RightClickMenus().Item("ResetFilter")->trigger();
    EXPECT_EQ(List().Count(), 4);
    EXPECT_EQ(window->DataList()->SelectedRow(), 2);
    EXPECT_EQ(Title(), "MIDI Data");
}

TEST_F(FilterTest, FindGoesFromMatchToMatchOfWhatIsShownAndSaysWhereItIs)
{
    StartWindow({ "Keys" });
    // Eight rows in pairs; the channel 2 note 64 sits at rows 1, 3, 5 and 7, which are the four
    // matches.
    for (int i = 0; i < 4; ++i)
        Send("Keys", { 0x90, 0x3C, 0x64, 0x91, 0x40, 0x50 });
    Tick();
    FindCommands& find = window->Finding();
    find.Window().Field()->setText("64 (e");
    // The rows read "64 (E 5)", so the lower-case e also shows that case does not count.
    find.Find("64 (e");
    EXPECT_EQ(window->DataList()->SelectedRow(), 1);
    EXPECT_EQ(find.Window().Result(), "1 of 4");
    find.Next();
    EXPECT_EQ(window->DataList()->SelectedRow(), 3);
    EXPECT_EQ(find.Window().Result(), "2 of 4");
    // From row 3 the first step back reaches row 1, and the second passes the top and lands on row
    // 7.
    find.Previous();
    find.Previous();
    EXPECT_EQ(window->DataList()->SelectedRow(), 7) << "wrapped round to the last";
    EXPECT_EQ(find.Window().Result(), "4 of 4");
    EXPECT_FALSE(window->DataList()->FollowsNewRows() && window->DataList()->SelectedRow() < 7);

    // Rows shown after the search are found; hidden rows are not.
    Send("Keys", { 0x91, 0x40, 0x50 });
    Tick();
    // The new row 8 follows row 7, and the total is counted again, from 4 to 5.
    find.Next();
    EXPECT_EQ(window->DataList()->SelectedRow(), 8);
    EXPECT_EQ(find.Window().Result(), "5 of 5");
    // Every match is on channel 2, so hiding that channel leaves Find nothing, although the rows
    // were read.
    ViewFilter channelTwoHidden;
    channelTwoHidden.SetChannelHidden(1, true);
    window->Filter().SetFilter(channelTwoHidden);
    find.Next();
    EXPECT_EQ(find.Window().Result(), "not found");

    find.Window().Field()->setText("no such text");
    find.Find("no such text");
    EXPECT_EQ(find.Window().Result(), "not found");
}

// The controller numbers' field, both ways.
TEST(FilterWindowControllers, ReadsNumbersAndRangesAndWritesThemBack)
{
    // One single, another single, six in the range 64 to 69 and one more make 9. Spaces around
    // numbers and dashes are accepted, and the text written back is evenly spaced.
    const auto parsed = FilterWindow::ParseControllers(" 1, 7,64 - 69 ,127");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->count(), 9U);
    EXPECT_EQ(FilterWindow::ControllersText(*parsed), "1, 7, 64-69, 127");
    // Empty text is valid and means no controllers, unlike the bad texts below, which give no
    // value at all.
    EXPECT_EQ(FilterWindow::ParseControllers(""), std::bitset<128>());
    // In turn: above 127, a range running backwards, a letter, a wrong separator, and a range
    // without its start.
    for (const char* bad : { "128", "7-3", "a", "1;2", "-4" })
        EXPECT_FALSE(FilterWindow::ParseControllers(bad).has_value()) << bad;
}

} // namespace
