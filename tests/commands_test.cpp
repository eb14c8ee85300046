// The commands without a window: the space bar's, and saving rows and SysEx
// dumps, copying every row.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestMessages.h"

#include "LogCapture.h"
#include "TestFiles.h"
#include "TestMonitor.h"
#include "commands/FilterOptions.h"
#include "commands/SaveCommands.h"
#include "commands/SettingsCommands.h"
#include "commands/SpaceBarCommands.h"
#include "commands/SpaceKeyPlatform.h"
#include "commands/SpaceKeyState.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"
#include "standin.h"

namespace {

// The commands need no window: a press clears once, a held bar quits once
// the long-press timer fires, and the release poll ends the press.
TEST(SpaceBarCommandsAlone, OnePressClearsOnceAndALongPressQuits)
{
    bool down = true;
    int clears = 0, quits = 0;
    PreferencesStore store; // no file: the options live for this test
    Options options(store);
    // The third callback stands in for asking the platform about the key. It captures `down` by
    // reference, so the test releases the bar later by flipping that variable.
    SpaceBarCommands commands(options, [&] { ++clears; }, [&] { ++quits; }, [&](unsigned) { return std::optional<bool>(down); });
    options.SetSpaceClear(true);
    options.SetSpaceLongpressExit(true);
    EXPECT_FALSE(commands.OnKeyDown(QStringLiteral(" ")));
    // No release came between the two calls, so the second belongs to the same press and `clears`
    // stays at 1.
    EXPECT_FALSE(commands.OnKeyDown(QStringLiteral(" "))); // auto-repeat
    EXPECT_EQ(clears, 1);
    // The timer is armed by the press, and the test fires it by hand instead of waiting.
    EXPECT_EQ(commands.LongPressTimer().runMode(), Timer::RunMode::Once);
    commands.LongPressTimer().Fire();
    EXPECT_EQ(quits, 1);
    commands.ReleasePollTimer().Fire();
    EXPECT_TRUE(commands.SpaceIsDown()) << "still held";
    // The flag has to change before the poll fires, because the poll is what notices the release
    // and then turns itself off.
    down = false;
    commands.ReleasePollTimer().Fire();
    EXPECT_FALSE(commands.SpaceIsDown());
    EXPECT_EQ(commands.ReleasePollTimer().runMode(), Timer::RunMode::Off);
    commands.LongPressTimer().Fire();
    EXPECT_EQ(quits, 1) << "released: the timer does nothing";
}

// Another key's press starts the release poll, which says once that the
// space bar is up; that key held down repeats (for ever, where its release
// went to a dialog closed by its press) and says so no more. The space bar's
// own repeats keep the poll going while it is held.
TEST(SpaceBarCommandsAlone, AnotherKeyHeldDownSaysTheSpaceBarIsUpOnce)
{
    LogCapture log;
    bool down = false;
    PreferencesStore store;
    Options options(store);
    SpaceBarCommands commands(options, [] {}, [] {}, [&](unsigned) { return std::optional<bool>(down); });
    const auto released = [&] { return log.Count(QStringLiteral("space released")); };
    commands.OnKeyDown(QStringLiteral("\r"));
    commands.ReleasePollTimer().Fire();
    EXPECT_EQ(released(), 1) << "a press of another key: the poll runs once, as designed";
    for (int repeat = 0; repeat < 50; ++repeat) {
        commands.OnKeyDown(QStringLiteral("\r"), true);
        if (commands.ReleasePollTimer().runMode() != Timer::RunMode::Off)
            commands.ReleasePollTimer().Fire();
    }
    EXPECT_EQ(released(), 1) << "two seconds of repeats";
    commands.OnKeyDown(QStringLiteral("a"));
    commands.ReleasePollTimer().Fire();
    EXPECT_EQ(released(), 2) << "a new press";

    down = true;
    commands.OnKeyDown(QStringLiteral(" "));
    commands.ReleasePollTimer().Fire();
    commands.OnKeyDown(QStringLiteral(" "), true);
    EXPECT_EQ(commands.ReleasePollTimer().runMode(), Timer::RunMode::Repeating) << "the space bar held";
    down = false;
    commands.ReleasePollTimer().Fire();
    EXPECT_EQ(released(), 3);
    EXPECT_FALSE(commands.SpaceIsDown());
}

// A Settings item's choice sets its option from the item's new checkmark,
// stores it and logs the press; showing the restored options sets the
// checkmarks and is no choice.
TEST(SettingsCommandsAlone, AChoiceSetsAndStoresTheOptionAShownOptionIsNoChoice)
{
    PreferencesStore store;
    Options options(store);
    SettingsCommands settings(options);
    // Triggering a checkable QAction flips its checkmark before its handlers run, which is why the
    // items are made checkable before they are bound.
    QAction clear, exit, release;
    for (QAction* item : { &clear, &exit, &release })
        item->setCheckable(true);
    settings.Bind(clear, exit, &release);
    // Capturing starts here, so the empty log below speaks for ShowOptions alone.
    LogCapture log;
    settings.ShowOptions();
    // With nothing stored, the defaults show: both space bar options off, releasing devices on.
    EXPECT_EQ(std::tuple(clear.isChecked(), exit.isChecked(), release.isChecked()), std::tuple(false, false, true));
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_FALSE(store.Value(Preferences::Key::kReleaseDevices).isValid()) << "showing stores nothing";

    // Each trigger flips what ShowOptions set: clear goes from off to on, release from on to off.
    // The expectations below therefore differ for the two.
    clear.trigger();
    release.trigger();
    EXPECT_TRUE(options.SpaceClear());
    EXPECT_FALSE(options.ReleaseDevices());
    EXPECT_TRUE(clear.isChecked());
    EXPECT_EQ(store.Value(Preferences::Key::kSpaceClear), QVariant(true));
    EXPECT_EQ(store.Value(Preferences::Key::kReleaseDevices), QVariant(false));
    EXPECT_EQ(log.Lines(), QStringList({ "Space Clear meuitem pressed", "Release_Devices meuitem pressed" }));
    clear.trigger();
    EXPECT_FALSE(options.SpaceClear()) << "a second choice turns it off again";

    SettingsCommands withoutRelease(options); // under "mac" the item is gone
    QAction clear2, exit2;
    // The third item is a pointer because it may be absent. There is nothing to expect afterwards:
    // binding and showing must simply cope with null.
    withoutRelease.Bind(clear2, exit2, nullptr);
    withoutRelease.ShowOptions();
}

// The data list menu's Hide options reach the monitor's filter and the store.
TEST(FilterOptionsAlone, EachOptionIsStoredAndGivesTheMonitorItsFilter)
{
    standin::Reset();
    PreferencesStore store;
    Options options(store);
    const auto monitor = StartMonitor(kMacDescription, PortMidiThread::Polling::ByCaller);
    FilterOptions hide(*monitor, options);
    hide.Apply();
    // Active sensing is kept out by not being read at all, so the view's own filter can show
    // everything while it is hidden.
    EXPECT_TRUE(monitor->View().Filter().ShowsEverything()) << "a first run's filter: only active sensing hidden";
    EXPECT_FALSE(monitor->ActiveSensingRead());
    hide.SetHidden(FilterOptions::Kind::TimingClock, true);
    // Un-hiding active sensing makes the monitor read it, while hiding the clock changes the
    // view's filter. One SetHidden call thus ends in two different places depending on the kind.
    hide.SetHidden(FilterOptions::Kind::ActiveSensing, false);
    EXPECT_TRUE(monitor->View().Filter().KindHidden(ViewFilter::Kind::TimingClock));
    EXPECT_TRUE(monitor->ActiveSensingRead());
    // Hiding the clock must not take the other real-time messages with it.
    EXPECT_FALSE(monitor->View().Filter().KindHidden(ViewFilter::Kind::OtherRealTime));
    EXPECT_TRUE(hide.IsHidden(FilterOptions::Kind::TimingClock));
    EXPECT_EQ(store.Value(Preferences::Key::kHideTimingClock), QVariant(true));
    EXPECT_EQ(store.Value(Preferences::Key::kHideActiveSensing), QVariant(false));
    standin::Reset();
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

// A monitor alone with one stand-in device, its rows saved by a SaveCommands
// that answers the save dialog with `chosen` and records what it was asked.
class SaveCommandsTest : public testing::Test {
protected:
    // The time and the device are set before the monitor starts, and firing the scan timer by hand
    // makes it look for devices without a wait.
    void SetUp() override
    {
        standin::Reset();
        // This is the 5000 that the expected rows show in their When column.
        standin::SetTime(5000);
        // The comma and quotes in the name force the CSV writer to quote the field and double the
        // inner quotes. Tab-separated text carries the name unchanged.
        standin::AddInput("Synth, \"Pro\"");
        monitor = StartMonitor(kMacDescription);
        monitor->ScanTimer().Fire();
    }
    void TearDown() override
    {
        monitor.reset();
        standin::Reset();
    }
    // A failed assertion here returns from Send only, not from the test that called it. One
    // display tick follows each send; tests that send several messages at once run more ticks
    // themselves.
    void Send(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(standin::Send("Synth, \"Pro\"", bytes));
        RunDisplayTick(*monitor);
    }
    // The callbacks read `chosen` and `chosenFilter` when the dialog is asked for, not when the
    // commands are made. A test can therefore keep one object and change the answer between saves.
    // The callbacks hold the fixture's `this`, so the returned object must not outlive the test.
    SaveCommands Commands(Options* options = nullptr)
    {
        return SaveCommands(
            monitor->View(), options,
            [this](QWidget*, const SaveCommands::SaveRequest& request) {
                captions << request.caption;
                requests << request;
                return SaveCommands::SaveAnswer { chosen, chosenFilter };
            },
            [this](QWidget*, const QString&, const QString& text) { reports << text; });
    }
    QString InFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    LogCapture log;
    QTemporaryDir folder;
    std::unique_ptr<MidiMonitor> monitor;
    // Left empty, this is the answer of a cancelled dialog.
    QString chosen;
    // The file type picked in the dialog. It supplies the extension when `chosen` has none, and
    // decides whether the time of day is written.
    QString chosenFilter;
    QStringList captions;
    // Whole requests are kept, so tests can also check the suggested path, the filters and the
    // note.
    QList<SaveCommands::SaveRequest> requests;
    QStringList reports;
};

TEST_F(SaveCommandsTest, RowsAreSavedAsShownTabSeparatedOrAsCsvByTheName)
{
    // A note on channel 1 (0x3C is 60, 0x64 is 100) and a three-byte SysEx give four rows, as each
    // SysEx byte gets its own.
    Send({ 0x90, 0x3C, 0x64, 0xF0, 0x01, 0xF7 });
    RunDisplayTick(*monitor);
    chosen = InFolder("rows.txt");
    Commands().SaveRowsAs(nullptr);
    EXPECT_EQ(captions, QStringList({ "Save Rows As…" }));
    // Every row has six columns, and empty ones keep their tabs. Only the first row of a SysEx
    // carries the time and device, so the following ones begin with two tabs.
    EXPECT_EQ(FileBytes(chosen),
        "5000\tSynth, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5000\tSynth, \"Pro\"\tSysEx start byte:240\t\t\t\n"
        "\t\tSysEx byte:1\t\t\t\n\t\tSysEx end byte:247\t\t\t\n");
    // The upper-case extension checks that case is ignored. No filter is chosen here, so the name
    // alone makes this CSV.
    chosen = InFolder("rows.CSV");
    Commands().SaveRowsAs(nullptr);
    // CSV differs from the text form in three ways: a header line, CRLF line ends, and quoting
    // where a field needs it.
    EXPECT_EQ(FileBytes(chosen),
        "When,Device,Event,Chan,Data 1,Data 2\r\n"
        "5000,\"Synth, \"\"Pro\"\"\",Note On,1,60 (C 5),100\r\n5000,\"Synth, \"\"Pro\"\"\",SysEx start byte:240,,,\r\n"
        ",,SysEx byte:1,,,\r\n,,SysEx end byte:247,,,\r\n");
    EXPECT_TRUE(reports.isEmpty());

    chosen.clear(); // the dialog was cancelled
    Commands().SaveRowsAs(nullptr);
    // Only the two earlier saves left files; the cancelled one added none.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ "rows.CSV", "rows.txt" }));
}

// Where the capture's start is known, two more file types begin each line
// with the time of day the message came, from that start.
TEST_F(SaveCommandsTest, RowsCanBeSavedWithTheirTimeOfDayWhereTheStartIsKnown)
{
    Send({ 0x90, 0x3C, 0x64 });
    chosen = InFolder("plain");
    // The answer names a time-of-day type although these commands have no start set, and the
    // dialog must not have offered it.
    chosenFilter = SaveCommands::kTextWithTimeOfDay;
    Commands().SaveRowsAs(nullptr);
    EXPECT_FALSE(requests.back().filters.contains("time of day")) << "no start, no time of day";

    // One object is kept from here on, because each call of Commands() makes a new one that knows
    // no start.
    SaveCommands commands = Commands();
    commands.SetStarted([this] { return monitor->Started(); });
    chosen = InFolder("timed");
    commands.SaveRowsAs(nullptr);
    EXPECT_TRUE(requests.back().filters.endsWith(SaveCommands::kTextWithTimeOfDay + ";;" + SaveCommands::kCsvWithTimeOfDay));
    // The expected text is worked out from the same start and the row's time of 5000, so the test
    // holds at whatever hour it runs.
    const QString expectedDay = monitor->Started()->TimeOfDay(5000);
    EXPECT_EQ(FileBytes(InFolder("timed.txt")), (expectedDay + "\t5000\tSynth, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n").toUtf8());
    // This name already has its extension, so the chosen filter matters only for adding the time
    // column.
    chosen = InFolder("timed.csv");
    chosenFilter = SaveCommands::kCsvWithTimeOfDay;
    commands.SaveRowsAs(nullptr);
    EXPECT_TRUE(FileBytes(chosen).startsWith(("Time of day,When,Device,Event,Chan,Data 1,Data 2\r\n" + expectedDay + ",5000,").toUtf8()));
    // The start is still known here; the plain filter alone must be enough to leave the time
    // column out.
    chosenFilter = "CSV (*.csv)";
    commands.SaveRowsAs(nullptr);
    EXPECT_TRUE(FileBytes(chosen).startsWith("When,Device,Event,Chan,Data 1,Data 2\r\n5000,")) << "the plain file types are as they were";
}

TEST_F(SaveCommandsTest, AFailedSaveSaysWhyAndLeavesNoFileUnderTheName)
{
    Send({ 0x90, 0x3C, 0x64 });
    // The folder is missing and must not be created, so the save cannot open its file.
    chosen = InFolder("no such folder/rows.txt");
    Commands().SaveRowsAs(nullptr);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("The rows could not be saved to " + chosen + ": ")) << reports[0].toStdString();
    // The reason's wording can vary by system, so only its presence is checked: the report must be
    // longer than its fixed beginning.
    EXPECT_GT(reports[0].size(), ("The rows could not be saved to " + chosen + ": ").size()) << "it says why";
    EXPECT_FALSE(QFile::exists(chosen));

    chosen = InFolder("a folder");
    ASSERT_TRUE(QDir(folder.path()).mkdir("a folder"));
    // SaveRowsTo returns the failure as text, empty on success, and shows no dialog for the name.
    // A folder already standing under that name must survive the attempt.
    EXPECT_FALSE(Commands().SaveRowsTo(chosen).isEmpty());
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(SaveCommandsTest, ALongSaveShowsProgressAndCancellingLeavesTheOldFileWhole)
{
    CapturedRows rows; // more rows than half a second can save here
    RowView shown(rows);
    const uint32_t device = rows.InternDevice("Keys");
    // The remainder keeps the note a valid data byte below 128; row 130, for example, gets note 2.
    for (int i = 0; i < 4'000'000; ++i)
        rows.Append(MessageOf(i, device, { 0x90, static_cast<uint8_t>(i % 128), 100 }));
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
    // SaveRowsTo blocks until it is done, so this timer can only fire if the save lets events
    // through. The test has no handle on the progress dialog and looks for it among the top-level
    // widgets.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(shown); progress && progress->isVisible()) {
                sawProgress = true;
                progress->cancel();
            }
    });
    cancel.start();
    const QString failed = SaveCommands(shown).SaveRowsTo(path);
    cancel.stop();
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(failed, "Cancelled.");
    // Rows were already being written when the cancel came, yet the old contents must be
    // untouched.
    EXPECT_EQ(FileBytes(path), "the previous log\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({ "log.txt" })) << "nothing half-written is left beside it";
}

TEST_F(SaveCommandsTest, A64KBDumpIsSavedByteForByteFromAnyOfItsRows)
{
    std::vector<uint8_t> dump(65536);
    // The pattern 0, 7, 14 and so on wraps at 128 (byte 19 is 133 - 128 = 5), so no byte inside
    // the dump can pass for a status byte. The ends are then overwritten with the SysEx start and
    // end.
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<uint8_t>((i * 7) % 128);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    // The dump goes out in 32 pieces of 2048 bytes. MIDI allows real-time messages such as the
    // clock inside a SysEx, so the saved file must leave them out.
    for (size_t sent = 0; sent < dump.size(); sent += 2048) {
        Send(std::vector<uint8_t>(dump.begin() + static_cast<long>(sent), dump.begin() + static_cast<long>(std::min(dump.size(), sent + 2048))));
        Send({ 0xF8 }); // a clock goes on beside it
    }
    for (int i = 0; i < 4; ++i)
        RunDisplayTick(*monitor);
    const QByteArray sent(reinterpret_cast<const char*>(dump.data()), static_cast<qsizetype>(dump.size()));
    const int rows = monitor->Rows().Count();
    // The dump alone fills 65536 rows, so a higher count shows that clock rows are among them.
    ASSERT_GT(rows, 65536);
    SaveCommands commands = Commands();
    // The start, the next byte, one from the middle, and the last row, which is the clock sent
    // after the dump's end.
    for (const int row : { 0, 1, 30000, rows - 1 }) {
        chosen = InFolder(QString("dump%1.syx").arg(row));
        const bool sysEx = commands.IsSysExRow(row);
        // It is called for the clock row too, to show that no dialog is asked for there.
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
    // The note's status byte 0x90 arrives where more data or 0xF7 was due, which ends the dump
    // without an end byte.
    Send({ 0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64 }); // cut short by a note
    chosen = InFolder("cut.syx");
    SaveCommands commands = Commands();
    // Row 1 is the byte after the start, so the save has to go back to 0xF0 by itself.
    commands.SaveSysExAs(nullptr, 1);
    // As the list shows it: the word PortMidi was filling when the note came is padded.
    EXPECT_EQ(FileBytes(chosen), QByteArray("\xF0\x01\x02\x00", 4));
    ASSERT_EQ(captions.size(), 1);
    EXPECT_TRUE(captions[0].contains("incomplete"));
    commands.SaveSysExAs(nullptr, monitor->Rows().Count() - 1); // the note: nothing to save
    EXPECT_EQ(captions.size(), 1);
}

TEST_F(SaveCommandsTest, CopyAllRowsPutsEveryRowOnTheClipboard)
{
    Send({ 0x90, 0x3C, 0x64, 0xB0, 0x07, 0x64 });
    // Clearing first makes sure the text found below was put there by this copy.
    QApplication::clipboard()->clear();
    Commands().CopyAllRows();
    EXPECT_EQ(QApplication::clipboard()->text(),
        "5000\tSynth, \"Pro\"\tNote On\t1\t60 (C 5)\t100\n5000\tSynth, \"Pro\"\tControl Change\t1\t7\t100\n");
}

// The save dialog opens in the folder last saved to (at first the documents
// folder) with a name that says what and when; a name typed without an
// extension gets the chosen filter's; an incomplete SysEx is said in the
// dialog itself; an empty list asks nothing.
TEST_F(SaveCommandsTest, DialogsSuggestANameInTheFolderLastUsedAndAddTheFiltersExtension)
{
    PreferencesStore store;
    Options options(store);
    chosen.clear();
    Commands(&options).SaveRowsAs(nullptr);
    EXPECT_TRUE(requests.isEmpty()) << "an empty list has nothing to save";
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(documents).removeRecursively();
    EXPECT_EQ(Commands(&options).SaveFolder(), QDir::homePath()) << "no documents folder: the home folder";
    ASSERT_TRUE(QDir().mkpath(documents));

    standin::SetSequencerHoldsSysEx(false); // the bytes reach PortMidi as they come
    // Rows: 0 is the note, 1 to 4 the complete dump, then the cut one from 0xF0 up to the last
    // note. Its four bytes fill a PortMidi message exactly, so no padding is added.
    Send({ 0x90, 0x3C, 0x64, 0xF0, 0x01, 0x02, 0xF7, 0xF0, 0x05, 0x06, 0x07, 0x90, 0x3C, 0x64 }); // the second dump cut short
    RunDisplayTick(*monitor); // the rest after the first dump's end
    QDir(folder.path()).mkdir("sub");
    chosen = InFolder("sub/rows");
    chosenFilter = "CSV (*.csv)";
    Commands(&options).SaveRowsAs(nullptr);
    ASSERT_EQ(requests.size(), 1);
    const QFileInfo first(requests[0].suggestedPath);
    EXPECT_EQ(first.absolutePath(), QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^MIDI rows \\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.txt$").match(first.fileName()).hasMatch())
        << first.fileName().toStdString();
    EXPECT_TRUE(requests[0].note.isEmpty());
    EXPECT_TRUE(FileBytes(InFolder("sub/rows.csv")).startsWith("When,Device,Event,Chan,Data 1,Data 2\r\n5000,"))
        << "saved as CSV under the filter's extension";
    // The folder is remembered in the options, which is how the new SaveCommands object made below
    // finds it.
    EXPECT_EQ(options.LastSaveFolder(), InFolder("sub"));

    chosen = InFolder("sub/dump");
    chosenFilter = "SysEx (*.syx)";
    // Row 2 is the 0x01 inside the first dump.
    Commands(&options).SaveSysExAs(nullptr, 2); // F0 01 02 F7
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(QFileInfo(requests[1].suggestedPath).absolutePath(), InFolder("sub")) << "the folder last used";
    EXPECT_TRUE(QFileInfo(requests[1].suggestedPath).fileName().startsWith("SysEx "));
    EXPECT_TRUE(requests[1].suggestedPath.endsWith(".syx"));
    EXPECT_TRUE(requests[1].note.isEmpty()) << "a complete dump";
    EXPECT_EQ(FileBytes(InFolder("sub/dump.syx")), QByteArray("\xF0\x01\x02\xF7", 4));

    chosen.clear(); // cancelled
    int cutRow = -1;
    // The row is looked up by its event text, as the byte 5 occurs only in the dump cut short. If
    // it is not found, -1 stops the test before the save.
    for (int row = 0; row < monitor->Rows().Count(); ++row)
        if (monitor->Rows().Text(row, 2) == "SysEx byte:5")
            cutRow = row;
    ASSERT_GE(cutRow, 0) << "the dump cut short is shown";
    Commands(&options).SaveSysExAs(nullptr, cutRow);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].note, SaveCommands::kIncompleteSysExNote) << "said in the dialog, not only in its title";
}

} // namespace
