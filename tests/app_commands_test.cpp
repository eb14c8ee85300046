// The space bar's commands in the main window: clearing the data list,
// quitting on a long press, the release poll, and the Clear button's focus.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "display/DataListView.h"
#include "standin.h"

namespace {

class SpaceBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::AddInput("Keys");
        Fakes().spaceDown = [this] { return spaceDown; };
        window = StartProgram(kMacDescription);
        window->Monitor().ScanTimer().Fire();
        log.Clear();
    }
    void TearDown() override
    {
        EndProgram(window);
        standin::Reset();
    }

    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            standin::Send("Keys", { 0x90, 0x3C, 0x64 });
        RunDisplayTick(*window);
    }
    void Options(bool clear, bool exit)
    {
        window->UserOptions().SetSpaceClear(clear);
        window->UserOptions().SetSpaceLongpressExit(exit);
    }
    // A press of the space bar as the keyboard delivers it to `target`.
    void PressSpace(QWidget* target, bool autoRepeat = false)
    {
        spaceDown = true;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QCoreApplication::sendEvent(target, &press);
    }
    void ReleaseSpace() { spaceDown = false; }
    // Runs the application's own event loop, as the program does, until it is
    // left with a code or for `ms`; returns the code or -1. Leaving through
    // QCoreApplication::exit() marks every later loop to return at once until
    // the application's loop starts again, so a test never quits a loop of its own.
    int RunEventLoop(int ms)
    {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        timeout.start(ms);
        return QCoreApplication::exec();
    }

    bool spaceDown = false;
    LogCapture log;
    std::unique_ptr<MainWindow> window;
};

TEST_F(SpaceBarTest, APressClearsTheListOnceWhateverHasTheFocus)
{
    Options(true, false);
    for (QWidget* target : std::initializer_list<QWidget*> { window->DataList(), window->DeviceList(),
             window->ClearButton(), window.get() }) {
        AddRows(3);
        ASSERT_GT(window->Monitor().Rows().Count(), 0);
        log.Clear();
        PressSpace(target);
        PressSpace(target, true); // the keyboard's auto-repeat
        PressSpace(target, true);
        EXPECT_EQ(window->Monitor().Rows().Count(), 0) << target->objectName().toStdString();
        AddRows(2);
        PressSpace(target, true);
        EXPECT_EQ(window->Monitor().Rows().Count(), 2) << "one clearing per press";
        EXPECT_EQ(log.Count("Space pressed"), 1);
        ReleaseSpace();
        window->SpaceBar().ReleasePollTimer().Fire();
        EXPECT_EQ(log.Lines().last(), "space released");
        EXPECT_FALSE(window->SpaceBar().SpaceIsDown());
        window->Monitor().Clear();
    }
}

TEST_F(SpaceBarTest, WithClearingOffTheRowsStay)
{
    Options(false, false);
    AddRows(4);
    log.Clear();
    PressSpace(window->DataList());
    EXPECT_EQ(window->Monitor().Rows().Count(), 4);
    EXPECT_EQ(log.Lines(), QStringList({ "Space pressed" }));
}

TEST_F(SpaceBarTest, HoldingForASecondQuitsWithExitCodeZero)
{
    Options(true, true);
    QElapsedTimer held;
    held.start();
    PressSpace(window->DataList());
    EXPECT_EQ(RunEventLoop(3000), 0) << "the application's quit path ended the loop";
    EXPECT_GE(held.elapsed(), 950);
    EXPECT_EQ(log.Lines().filter("space").mid(0, 1), QStringList({ "space longpressed" }));
}

TEST_F(SpaceBarTest, ReleasedEarlyNothingHappensWhenTheLongPressTimerFires)
{
    Options(true, true);
    PressSpace(window->DataList());
    QTimer::singleShot(300, [this] { ReleaseSpace(); });
    EXPECT_EQ(RunEventLoop(1800), -1) << "still running";
    EXPECT_EQ(log.Lines(), QStringList({ "Space pressed", "space released" }));
    EXPECT_EQ(window->SpaceBar().ReleasePollTimer().runMode(), Timer::RunMode::Off);
}

TEST_F(SpaceBarTest, WithExitOffALongPressIsOnlyLogged)
{
    Options(false, false);
    PressSpace(window.get());
    QTimer::singleShot(1300, [this] { ReleaseSpace(); });
    EXPECT_EQ(RunEventLoop(2200), -1);
    EXPECT_EQ(log.Lines(), QStringList({ "Space pressed", "space longpressed", "space released" }));
}

TEST_F(SpaceBarTest, AnotherKeyStartsTheReleasePollWhichStopsAtOnce)
{
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window->DataList(), &a);
    EXPECT_EQ(window->SpaceBar().ReleasePollTimer().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(window->SpaceBar().LongPressTimer().runMode(), Timer::RunMode::Off);
    window->SpaceBar().ReleasePollTimer().Fire();
    EXPECT_EQ(window->SpaceBar().ReleasePollTimer().runMode(), Timer::RunMode::Off);
    EXPECT_EQ(log.Lines(), QStringList({ "space released" }));
}

TEST_F(SpaceBarTest, AnotherKeyWhileTheSpaceBarIsHeldChangesNothing)
{
    PressSpace(window.get());
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window.get(), &a);
    window->SpaceBar().ReleasePollTimer().Fire();
    EXPECT_TRUE(window->SpaceBar().SpaceIsDown());
    EXPECT_EQ(window->SpaceBar().ReleasePollTimer().runMode(), Timer::RunMode::Repeating);
    EXPECT_EQ(log.Lines(), QStringList({ "Space pressed" }));
}

TEST_F(SpaceBarTest, KeyDownNeverClaimsAKeyAndTheListStillGetsIt)
{
    for (const QString& text : { QStringLiteral(" "), QStringLiteral("a"), QString(), QStringLiteral("\r") })
        EXPECT_FALSE(window->SpaceBar().OnKeyDown(text));
    AddRows(5);
    window->show();
    DataListView* list = window->DataList();
    list->SelectRow(1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->SelectedRow(), 2) << "the list's own keys still work";
}

TEST_F(SpaceBarTest, CtrlQQuitsThoughTheFileMenuIsHidden)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_FALSE(window->FileMenu()->menuAction()->isVisible());
    // The item quits through the application's quit(), queued to its main loop.
    QSignalSpy quitChosen(window->QuitItem(), &QAction::triggered);
    QTest::keyClick(window->DataList(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quitChosen.count(), 1);
    EXPECT_EQ(RunEventLoop(3000), 0) << "the application's loop ended";
}

class ClearButtonFocusTest : public SpaceBarTest {
protected:
    void SetUp() override
    {
        SpaceBarTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button = window->ClearButton();
    }
    QPushButton* button = nullptr;
};

TEST_F(ClearButtonFocusTest, AClickClearsAndLeavesTheKeyboardFocusWhereItWas)
{
    for (const bool spaceClear : { false, true }) {
        Options(spaceClear, false);
        window->DataList()->setFocus();
        AddRows(3);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->Monitor().Rows().Count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), window->DataList());

        AddRows(4);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
        AddRows(2); // arriving while the key is held
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
        ReleaseSpace();
        window->SpaceBar().ReleasePollTimer().Fire();
        EXPECT_EQ(window->Monitor().Rows().Count(), spaceClear ? 2 : 6) << "Space Clear " << spaceClear;
        window->Monitor().Clear();
    }
}

TEST_F(ClearButtonFocusTest, SpaceOnTheButtonReachedByTabClearsOnceAtThePress)
{
    for (const bool spaceClear : { false, true }) {
        Options(spaceClear, false);
        window->DeviceList()->setFocus();
        QTest::keyClick(window->DeviceList(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button) << "Tab still reaches the button";
        AddRows(3);
        QTest::keyPress(button, Qt::Key_Space);
        AddRows(2);
        QTest::keyRelease(button, Qt::Key_Space);
        ReleaseSpace();
        window->SpaceBar().ReleasePollTimer().Fire();
        // Without the option the button itself clears, at the release; with it
        // the option clears at the press and what arrived since stays.
        EXPECT_EQ(window->Monitor().Rows().Count(), spaceClear ? 2 : 0) << "Space Clear " << spaceClear;
        window->Monitor().Clear();
    }
}

TEST_F(SpaceBarTest, SpaceStillSelectsARowInTheDataList)
{
    AddRows(3);
    window->show();
    PressSpace(window->DataList());
    EXPECT_EQ(window->DataList()->SelectedRow(), 0);
}

} // namespace
