// The space bar's commands: clearing the data list, quitting on a long press,
// and the release poll. The data list's commands: saving rows and SysEx dumps,
// copying every row.

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestWindow.h"
#include "commands/SaveCommands.h"
#include "commands/SpaceBarCommands.h"
#include "commands/SpaceKeyPlatform.h"
#include "commands/SpaceKeyState.h"
#include "display/DataListModel.h"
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
        window->SpaceBar().SetClearEnabled(clear);
        window->SpaceBar().SetLongPressExitEnabled(exit);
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
        ASSERT_GT(window->Monitor().Rows().rowCount(), 0);
        log.Clear();
        PressSpace(target);
        PressSpace(target, true); // the keyboard's auto-repeat
        PressSpace(target, true);
        EXPECT_EQ(window->Monitor().Rows().rowCount(), 0) << target->objectName().toStdString();
        AddRows(2);
        PressSpace(target, true);
        EXPECT_EQ(window->Monitor().Rows().rowCount(), 2) << "one clearing per press";
        EXPECT_EQ(log.Count("Space pressed"), 1);
        ReleaseSpace();
        window->SpaceBar().ReleasePollTimer().Fire();
        EXPECT_EQ(log.Lines().last(), "space released");
        EXPECT_FALSE(window->SpaceBar().SpaceIsDown());
        window->Monitor().Rows().RemoveAllRows();
    }
}

TEST_F(SpaceBarTest, WithClearingOffTheRowsStay)
{
    Options(false, false);
    AddRows(4);
    log.Clear();
    PressSpace(window->DataList());
    EXPECT_EQ(window->Monitor().Rows().rowCount(), 4);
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
        EXPECT_EQ(window->Monitor().Rows().rowCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), window->DataList());

        AddRows(4);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
        AddRows(2); // arriving while the key is held
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
        ReleaseSpace();
        window->SpaceBar().ReleasePollTimer().Fire();
        EXPECT_EQ(window->Monitor().Rows().rowCount(), spaceClear ? 2 : 6) << "Space Clear " << spaceClear;
        window->Monitor().Rows().RemoveAllRows();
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
        EXPECT_EQ(window->Monitor().Rows().rowCount(), spaceClear ? 2 : 0) << "Space Clear " << spaceClear;
        window->Monitor().Rows().RemoveAllRows();
    }
}

TEST_F(SpaceBarTest, SpaceStillSelectsARowInTheDataList)
{
    AddRows(3);
    window->show();
    PressSpace(window->DataList());
    EXPECT_EQ(window->DataList()->SelectedRow(), 0);
}

// The commands need no window: a press clears once, a held bar quits once
// the long-press timer fires, and the release poll ends the press.
TEST(SpaceBarCommandsAlone, OnePressClearsOnceAndALongPressQuits)
{
    bool down = true;
    int clears = 0, quits = 0;
    SpaceBarCommands commands([&] { ++clears; }, [&] { ++quits; }, [&](unsigned) { return std::optional<bool>(down); });
    commands.SetClearEnabled(true);
    commands.SetLongPressExitEnabled(true);
    EXPECT_FALSE(commands.OnKeyDown(QStringLiteral(" ")));
    EXPECT_FALSE(commands.OnKeyDown(QStringLiteral(" "))); // auto-repeat
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(commands.LongPressTimer().runMode(), Timer::RunMode::Once);
    commands.LongPressTimer().Fire();
    EXPECT_EQ(quits, 1);
    commands.ReleasePollTimer().Fire();
    EXPECT_TRUE(commands.SpaceIsDown()) << "still held";
    down = false;
    commands.ReleasePollTimer().Fire();
    EXPECT_FALSE(commands.SpaceIsDown());
    EXPECT_EQ(commands.ReleasePollTimer().runMode(), Timer::RunMode::Off);
    commands.LongPressTimer().Fire();
    EXPECT_EQ(quits, 1) << "released: the timer does nothing";
}

TEST(SpaceKeyStateFallback, WithoutAPlatformAnswerTheLastSeenPressOrReleaseCounts)
{
    // Under the offscreen platform there is no keyboard to ask.
    SpaceKeyState state(AskPlatformIfSpaceIsDown);
    state.SawSpaceBar(true, 0);
    EXPECT_TRUE(state.IsDown());
    state.SawSpaceBar(false, 0);
    EXPECT_FALSE(state.IsDown());
}

} // namespace

namespace {

// A monitor alone with one stand-in device, its rows saved by a SaveCommands
// that answers the save dialog with `chosen` and records what it was asked.
class SaveCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        standin::SetTime(5000);
        standin::AddInput("Synth, \"Pro\"");
        monitor = StartMonitor(kMacDescription);
        monitor->ScanTimer().Fire();
    }
    void TearDown() override
    {
        monitor.reset();
        standin::Reset();
    }
    void Send(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(standin::Send("Synth, \"Pro\"", bytes));
        RunDisplayTick(*monitor);
    }
    SaveCommands Commands()
    {
        return SaveCommands(
            monitor->Rows(),
            [this](QWidget*, const QString& caption, const QString&, const QString&) {
                captions << caption;
                return chosen;
            },
            [this](QWidget*, const QString&, const QString& text) { reports << text; });
    }
    QString InFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    LogCapture log;
    QTemporaryDir folder;
    std::unique_ptr<MidiMonitor> monitor;
    QString chosen;
    QStringList captions;
    QStringList reports;
};

TEST_F(SaveCommandsTest, RowsAreSavedAsShownTabSeparatedOrAsCsvByTheName)
{
    Send({ 0x90, 0x3C, 0x64, 0xF0, 0x01, 0xF7 });
    RunDisplayTick(*monitor);
    chosen = InFolder("rows.txt");
    Commands().SaveRowsAs(nullptr);
    EXPECT_EQ(captions, QStringList({ "Save Rows As…" }));
    EXPECT_EQ(FileBytes(chosen),
        "5000\tSynth, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5000\tSynth, \"Pro\"\tSysEx start byte:240\t\t\t\n"
        "\t\tSysEx byte:1\t\t\t\n\t\tSysEx end byte:247\t\t\t\n");
    chosen = InFolder("rows.CSV");
    Commands().SaveRowsAs(nullptr);
    EXPECT_EQ(FileBytes(chosen),
        "5000,\"Synth, \"\"Pro\"\"\",Note On,1,60 (C 5),100\r\n5000,\"Synth, \"\"Pro\"\"\",SysEx start byte:240,,,\r\n"
        ",,SysEx byte:1,,,\r\n,,SysEx end byte:247,,,\r\n");
    EXPECT_TRUE(reports.isEmpty());

    chosen.clear(); // the dialog was cancelled
    Commands().SaveRowsAs(nullptr);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ "rows.CSV", "rows.txt" }));
}

TEST_F(SaveCommandsTest, AFailedSaveSaysWhyAndLeavesNoFileUnderTheName)
{
    Send({ 0x90, 0x3C, 0x64 });
    chosen = InFolder("no such folder/rows.txt");
    Commands().SaveRowsAs(nullptr);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("The rows could not be saved to " + chosen + ": ")) << reports[0].toStdString();
    EXPECT_GT(reports[0].size(), ("The rows could not be saved to " + chosen + ": ").size()) << "it says why";
    EXPECT_FALSE(QFile::exists(chosen));

    chosen = InFolder("a folder");
    ASSERT_TRUE(QDir(folder.path()).mkdir("a folder"));
    EXPECT_FALSE(Commands().SaveRowsTo(chosen).isEmpty());
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(SaveCommandsTest, ALongSaveShowsProgressAndCancellingLeavesTheOldFileWhole)
{
    DataListModel rows; // more rows than half a second can save here
    const uint32_t device = rows.InternDevice("Keys");
    for (int i = 0; i < 4'000'000; ++i)
        rows.AppendRow(DataRow { i, device, RowKind::Message, 0x90, static_cast<uint8_t>(i % 128), 100 });
    rows.Publish();
    const QString path = InFolder("log.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous log\n");
    }
    bool sawProgress = false;
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(shown); progress && progress->isVisible()) {
                sawProgress = true;
                progress->cancel();
            }
    });
    cancel.start();
    const QString failed = SaveCommands(rows).SaveRowsTo(path);
    cancel.stop();
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(failed, "Cancelled.");
    EXPECT_EQ(FileBytes(path), "the previous log\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ "log.txt" })) << "nothing half-written is left beside it";
}

TEST_F(SaveCommandsTest, A64KBDumpIsSavedByteForByteFromAnyOfItsRows)
{
    std::vector<uint8_t> dump(65536);
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<uint8_t>((i * 7) % 128);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    for (size_t sent = 0; sent < dump.size(); sent += 2048) {
        Send(std::vector<uint8_t>(dump.begin() + static_cast<long>(sent), dump.begin() + static_cast<long>(std::min(dump.size(), sent + 2048))));
        Send({ 0xF8 }); // a clock goes on beside it
    }
    for (int i = 0; i < 4; ++i)
        RunDisplayTick(*monitor);
    const QByteArray sent(reinterpret_cast<const char*>(dump.data()), static_cast<qsizetype>(dump.size()));
    const int rows = monitor->Rows().rowCount();
    ASSERT_GT(rows, 65536);
    SaveCommands commands = Commands();
    for (const int row : { 0, 1, 30000, rows - 1 }) {
        chosen = InFolder(QString("dump%1.syx").arg(row));
        const bool sysEx = commands.IsSysExRow(row);
        commands.SaveSysExAs(nullptr, row);
        if (!sysEx)
            continue; // a clock row
        EXPECT_EQ(FileBytes(chosen), sent) << row;
    }
    EXPECT_EQ(captions.size(), 3) << "every row but the clock's";
    EXPECT_EQ(captions.filter("Save SysEx As…").size(), captions.size());
    EXPECT_EQ(captions.filter("incomplete").size(), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SaveCommandsTest, AnIncompleteDumpIsSavedAsReceivedAndTheDialogSaysSo)
{
    standin::SetSequencerHoldsSysEx(false); // the bytes reach PortMidi as they come
    Send({ 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 }); // cut short by a note
    chosen = InFolder("cut.syx");
    SaveCommands commands = Commands();
    commands.SaveSysExAs(nullptr, 1);
    // As the list shows it: the word PortMidi was filling when the note came is padded.
    EXPECT_EQ(FileBytes(chosen), QByteArray("\xF0\x01\x02\x00", 4));
    ASSERT_EQ(captions.size(), 1);
    EXPECT_TRUE(captions[0].contains("incomplete"));
    commands.SaveSysExAs(nullptr, monitor->Rows().rowCount() - 1); // the note: nothing to save
    EXPECT_EQ(captions.size(), 1);
}

TEST_F(SaveCommandsTest, CopyAllRowsPutsEveryRowOnTheClipboard)
{
    Send({ 0x90, 0x3C, 0x64, 0xB0, 0x07, 0x64 });
    QApplication::clipboard()->clear();
    Commands().CopyAllRows();
    EXPECT_EQ(QApplication::clipboard()->text(),
        "5000\tSynth, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5000\tSynth, \"Pro\"\tControl Change\t1\t7\t100\n");
}

} // namespace
