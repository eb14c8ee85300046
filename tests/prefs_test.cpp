// The preferences store, its forms and keys, the options kept between runs,
// and the window placement rule.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>
#include <vector>

#include "LogCapture.h"
#include "StoredPreferences.h"
#include "TestFiles.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"
#include "prefs/SqliteDatabase.h"
#include "prefs/WindowPlacement.h"

namespace {

// Tests how settings get from memory to an SQLite file and back, and where a stored window
// position ends up on the screen. The fixture gives a test its own temporary folder and one store.
// Tests write through the store or through Options, look at the file's rows with StoredRows, then
// open it again to see what comes back as text. The fixture derived from it puts unusable files in
// place before opening, so that start-up on them can be checked. The placement tests at the end
// need neither folder nor store, as PlaceWindow works on plain numbers.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before a store opens: the Mac flavour finds its folder through this
        // variable, the Windows flavour through the working directory set next. Both belong to the
        // whole process, so without them a test would work on the real user's preferences.
        qputenv("XDG_DATA_HOME", (folder.path() + "/data").toUtf8());
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the database is closed by the time the
        // temporary folder is deleted.
        store.Close();
    }
    QTemporaryDir folder;
    PreferencesStore store;
};

TEST_F(PreferencesTest, TheFirstRunCreatesTheFolderTheFileAndItsTable)
{
    EXPECT_TRUE(store.Open(PlatformFlavour::Mac)) << "the file was created";
    EXPECT_EQ(PreferencesFile(), folder.path() + "/data/com.orvelle.kestrapod/Preferences.db");
    EXPECT_TRUE(QFile::exists(PreferencesFile()));
    EXPECT_EQ(StoredRows(), QStringList());
    // A key without a row gives an invalid QVariant, which the conversions turn into false and 0.
    // Callers therefore need no check of their own on a first run.
    EXPECT_FALSE(store.Value("Space_Clear_Enable").isValid());
    EXPECT_FALSE(Preferences::ToBool(store.Value("Space_Clear_Enable")));
    EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_x")), 0);
}

TEST_F(PreferencesTest, ValuesKeepTheirTypeInARunAndComeBackFromTextInTheNext)
{
    store.Open(PlatformFlavour::Mac);
    store.SetValue("Space_Clear_Enable", true);
    store.SetValue("Space_Longpress_Exit_Enable", false);
    store.SetValue("window_position_x", qlonglong(-120));
    store.SetValue("window_position_y", qlonglong(345));
    // Within a run the value keeps the type it was set with, although its row already holds text:
    // true is stored as "True", -120 as "-120".
    EXPECT_EQ(store.Value("Space_Clear_Enable").typeId(), QMetaType::Bool);
    EXPECT_EQ(store.Value("window_position_x").typeId(), QMetaType::LongLong);
    EXPECT_EQ(StoredRows(), QStringList({ "Space_Clear_Enable=True", "Space_Longpress_Exit_Enable=False",
        "window_position_x=-120", "window_position_y=345" }));

    // Opening again loads the rows afresh, so the typed values of the first run are replaced by
    // strings. This is why readers go through ToBool and ToInt64 rather than rely on the
    // QVariant's type.
    EXPECT_FALSE(store.Open(PlatformFlavour::Mac)) << "the file is there";
    EXPECT_EQ(store.Value("Space_Clear_Enable").typeId(), QMetaType::QString);
    EXPECT_TRUE(Preferences::ToBool(store.Value("Space_Clear_Enable")));
    EXPECT_FALSE(Preferences::ToBool(store.Value("Space_Longpress_Exit_Enable")));
    EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_x")), -120);
    EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_y")), 345);
}

TEST_F(PreferencesTest, WritingAKeyTwiceLeavesOneRowWithTheSecondValue)
{
    store.Open(PlatformFlavour::Mac);
    store.SetValue("window_position_x", qlonglong(1));
    store.SetValue("window_position_x", qlonglong(2));
    EXPECT_EQ(StoredRows(), QStringList({ "window_position_x=2" }));
}

TEST_F(PreferencesTest, KeysAndValuesAreStoredAsGivenNeverAsSql)
{
    store.Open(PlatformFlavour::Mac);
    // Pasted into a statement, this text would end the quoted value and drop the table. It serves
    // as key and as value, so both have to be passed as data; finding the row afterwards also
    // shows that the table is still there.
    const QString odd = "x'); DROP TABLE Pref; --";
    store.SetValue(odd, odd);
    EXPECT_EQ(StoredRows(), QStringList({ odd + "=" + odd }));
}

TEST_F(PreferencesTest, UnderWindowsTheFileLivesInLibsBelowTheWorkingDirectory)
{
    EXPECT_TRUE(store.Open(PlatformFlavour::Windows));
    EXPECT_TRUE(QFile::exists(folder.path() + "/Libs/Preferences.db"));
}

TEST(PreferenceConversions, OnlyTheStoredFormsReadAsTrueOrANumber)
{
    // Just a real true or the exact text "True" counts as true. Other spellings, such as "true" or
    // "1", read as false.
    const std::vector<std::pair<QVariant, bool>> flags {
        { QVariant(true), true }, { QVariant(false), false }, { QVariant("True"), true }, { QVariant("False"), false },
        { QVariant("true"), false }, { QVariant("1"), false }, { QVariant("yes"), false }, { QVariant(""), false },
        { QVariant(), false } };
    for (const auto& [value, expected] : flags)
        EXPECT_EQ(Preferences::ToBool(value), expected) << value.toString().toStdString();
    // The whole text has to be a number: trailing letters, a leading space or an exponent give 0
    // rather than a partial result. The twenty nines exceed the int64_t maximum of
    // 9223372036854775807 and give 0 too, not a clamped value.
    const std::vector<std::pair<QVariant, int64_t>> numbers {
        { QVariant(qlonglong(840)), 840 }, { QVariant("840"), 840 }, { QVariant("-5"), -5 }, { QVariant("0"), 0 },
        { QVariant("12abc"), 0 }, { QVariant(" 12"), 0 }, { QVariant("1e3"), 0 }, { QVariant(""), 0 }, { QVariant(), 0 },
        { QVariant("99999999999999999999"), 0 }, { QVariant("True"), 0 } };
    for (const auto& [value, expected] : numbers)
        EXPECT_EQ(Preferences::ToInt64(value), expected) << value.toString().toStdString();
    EXPECT_EQ(Preferences::StoredText(true), "True");
    EXPECT_EQ(Preferences::StoredText(qlonglong(-7)), "-7");
}

// A preferences file that cannot be used as one: start-up goes on with the
// defaults and the file keeps its bytes, whatever is written.
class BadPreferencesFileTest : public PreferencesTest {
protected:
    // Takes the bytes before opening and compares them last, so that opening, reading and the
    // attempted write are all covered. The file must exist before the call.
    void ExpectDefaultsAndUntouchedFile(const QString& file)
    {
        const QByteArray before = FileBytes(file);
        // False means that no file was created. A usable existing file gives false as well, so the
        // result does not tell a good file from a bad one.
        EXPECT_FALSE(store.Open(PlatformFlavour::Mac));
        EXPECT_FALSE(Preferences::ToBool(store.Value("Space_Clear_Enable")));
        EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_x")), 0);
        // The cache must follow the file: had 77 been cached despite the failed write, the run
        // would show a setting that is gone at the next start.
        store.SetValue("window_position_x", qlonglong(77));
        EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_x")), 0) << "a failed write leaves the cache";
        EXPECT_EQ(FileBytes(file), before);
    }
    void WriteFile(const QByteArray& bytes)
    {
        // The store has not been opened yet, so nothing else has made the folder.
        QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
        QFile f(PreferencesFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(BadPreferencesFileTest, ATextFileNamedLikeThePreferences)
{
    WriteFile("these are not preferences\n");
    ExpectDefaultsAndUntouchedFile(PreferencesFile());
}

TEST_F(BadPreferencesFileTest, AnSqliteFileWithoutThePrefTable)
{
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    {
        // The block ends the life of db before the helper reads the bytes and the store opens the
        // same file.
        auto db = SqliteDatabase::Create(PreferencesFile());
        ASSERT_TRUE(db->Execute("CREATE TABLE Other (a TEXT)"));
    }
    ExpectDefaultsAndUntouchedFile(PreferencesFile());
}

// A database whose table cannot be read whole (a page of its rows damaged,
// as a disk or a crash leaves it) is no file the program can use, though
// SQLite would still take a new row into a page that reads.
TEST_F(BadPreferencesFileTest, ADatabaseDamagedInsideItsTable)
{
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    {
        auto db = SqliteDatabase::Create(PreferencesFile());
        ASSERT_TRUE(db->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"));
        for (int row = 0; row < 300; ++row) // rows over several pages
            ASSERT_TRUE(db->Execute("INSERT INTO Pref VALUES (?,?)", QStringLiteral("Key%1").arg(row), QStringLiteral("row %1 ").arg(row).repeated(12)));
    }
    QByteArray bytes = FileBytes(PreferencesFile());
    constexpr qsizetype kPage = 4096; // SQLite's page size by default
    const qsizetype firstRow = bytes.indexOf("row 0 row 0 ");
    ASSERT_GT(firstRow, kPage);
    bytes[firstRow / kPage * kPage] = static_cast<char>(0xFF); // no kind of page: its rows cannot be read
    WriteFile(bytes);
    ExpectDefaultsAndUntouchedFile(PreferencesFile());
}

// A database whose table reads whole but whose key index has lost a row (as
// a disk or a crash can leave it) is damaged too: a key written there went
// in as a second row beside the one the index lost, and the next start could
// read the old value back.
TEST_F(BadPreferencesFileTest, ADatabaseWhoseKeyIndexLostARow)
{
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    int indexPage = 0;
    {
        auto db = SqliteDatabase::Create(PreferencesFile());
        ASSERT_TRUE(db->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"));
        ASSERT_TRUE(db->Execute("INSERT INTO Pref VALUES (?,?)", "window_position_x", "5"));
        ASSERT_TRUE(db->Query("SELECT rootpage, '' FROM sqlite_master WHERE name = 'sqlite_autoindex_Pref_1'",
            [&](const QString& page, const QString&) { indexPage = page.toInt(); }));
    }
    ASSERT_GT(indexPage, 1);
    QByteArray bytes = FileBytes(PreferencesFile());
    constexpr qsizetype kPage = 4096; // SQLite's page size by default
    const qsizetype page = (indexPage - 1) * kPage;
    ASSERT_EQ(static_cast<uint8_t>(bytes[page]), 0x0A) << "the index is one leaf page";
    bytes[page + 3] = 0; // its count of cells: the index holds none of the table's rows
    bytes[page + 4] = 0;
    WriteFile(bytes);
    QStringList rows; // the table's, in its own order (not the index's)
    {
        auto db = SqliteDatabase::OpenExisting(PreferencesFile());
        ASSERT_TRUE(db && db->Query("SELECT Key,Value FROM Pref", [&](const QString& key, const QString& value) { rows << key + "=" + value; }));
    }
    ASSERT_EQ(rows, QStringList({ "window_position_x=5" })) << "the table still reads whole";
    ExpectDefaultsAndUntouchedFile(PreferencesFile());
}

TEST_F(BadPreferencesFileTest, AFileThatCannotBeWritten)
{
    store.Open(PlatformFlavour::Mac);
    store.SetValue("Space_Clear_Enable", true);
    store.Close();
    // The stored True has to be written and the store closed before the file becomes read-only; it
    // is the value the child must still be able to read.
    QFile::setPermissions(PreferencesFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = FileBytes(PreferencesFile());
    // Root writes to read-only files; the check runs as an ordinary user then.
    const pid_t child = fork();
    // The child gives up its rights for good, which must not happen to the process running the
    // other tests. The store was closed before the fork, because an SQLite connection must not be
    // carried into a child.
    if (child == 0) {
        if (geteuid() == 0) {
            // A QTemporaryDir is open to its owner alone, so the ordinary user needs these rights
            // to reach the file inside.
            QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeOther | QFile::ReadOther);
            // The group goes first: once the user id is no longer root's, the process may not
            // change its group. Exit code 3 keeps a failed switch apart from a failed check, which
            // gives 1.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
        }
        store.Open(PlatformFlavour::Mac);
        const bool read = Preferences::ToBool(store.Value("Space_Clear_Enable"));
        store.SetValue("Space_Clear_Enable", false);
        const bool unchanged = Preferences::ToBool(store.Value("Space_Clear_Enable"));
        // _exit skips destructors and the rest of the test run; a normal return would have the
        // child delete the folder the parent still needs.
        _exit(read && unchanged ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning just when the child ended by itself, not when a signal killed
    // it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "read the stored value, and a failed write left it";
    EXPECT_EQ(FileBytes(PreferencesFile()), before);
}

TEST_F(BadPreferencesFileTest, AFolderThatCannotBeMadeBecauseAFileHasItsName)
{
    QDir().mkpath(folder.path() + "/data");
    // The file takes the very path the store wants as its folder, so the folder cannot be made and
    // there is no database to open.
    QFile blocker(Preferences::FolderFor(PlatformFlavour::Mac));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
    blocker.close();
    EXPECT_FALSE(store.Open(PlatformFlavour::Mac));
    EXPECT_FALSE(store.IsOpen());
    store.SetValue("Space_Clear_Enable", true);
    // Differs from ExpectDefaultsAndUntouchedFile, where a file is present and the refused write
    // leaves the old value.
    EXPECT_TRUE(Preferences::ToBool(store.Value("Space_Clear_Enable"))) << "without a file the value lives for the run";
    EXPECT_EQ(FileBytes(Preferences::FolderFor(PlatformFlavour::Mac)), QByteArray("in the way"));
}

TEST_F(BadPreferencesFileTest, UnknownKeysAndGarbageValuesAreLoadedAndReadAsDefaults)
{
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    {
        auto db = SqliteDatabase::Create(PreferencesFile());
        ASSERT_TRUE(db->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"));
        // Text that is neither "True" nor a number, and a NULL, sit beside one good row, which
        // shows that bad values do not stop the others from loading.
        ASSERT_TRUE(db->Execute("INSERT INTO Pref VALUES ('Colour','mauve'), ('Space_Clear_Enable','maybe'), "
                                "('window_position_x','far'), ('window_position_y', NULL), ('Space_Longpress_Exit_Enable','True')"));
    }
    store.Open(PlatformFlavour::Mac);
    EXPECT_EQ(store.Value("Colour").toString(), "mauve");
    EXPECT_FALSE(Preferences::ToBool(store.Value("Space_Clear_Enable")));
    EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_x")), 0);
    EXPECT_EQ(Preferences::ToInt64(store.Value("window_position_y")), 0);
    EXPECT_TRUE(Preferences::ToBool(store.Value("Space_Longpress_Exit_Enable")));
}

// How many captures are kept, as stored: a number from 0 up that an int
// holds, else no limit (0); never the low bits of a larger number, which
// would keep 1 GB where 4294967297 were stored.
TEST_F(PreferencesTest, AKeepingLimitIsTheNumberStoredOrNone)
{
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    const std::vector<std::tuple<const char*, int>> limits { { "30", 30 }, { "0", 0 }, { "2147483647", 2147483647 }, { "-5", 0 },
        { "4294967297", 0 }, { "2147483648", 0 }, { "-2147483648", 0 }, { "far", 0 } };
    for (const auto& [stored, kept] : limits) {
        store.Close();
        QFile::remove(PreferencesFile());
        {
            auto db = SqliteDatabase::Create(PreferencesFile());
            ASSERT_TRUE(db->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"));
            ASSERT_TRUE(db->Execute("INSERT INTO Pref VALUES (?,?), ('Captures_Keep_Gigabytes', ?2)", "Captures_Keep_Days", stored));
        }
        store.Open(PlatformFlavour::Mac);
        const Options options(store);
        EXPECT_EQ(options.CapturesKeepDays(), kept) << stored;
        EXPECT_EQ(options.CapturesKeepGigabytes(), kept) << stored;
    }
}

// The options kept between runs, as Options loads and stores them: the
// designed ones restore with a log line each, the data list menu's silently
// (a missing key giving a first run's choice), and each change is stored at
// once under its key, in the store's forms.
TEST_F(PreferencesTest, OptionsRestoreAsStoredAndStoreEachChangeAtOnce)
{
    {
        ASSERT_TRUE(store.Open(PlatformFlavour::Windows));
        Options first(store);
        EXPECT_TRUE(first.ReleaseDevices()) << "on until restored";
        EXPECT_TRUE(first.Hidden(Options::RealTime::ActiveSensing)) << "as PortMidi has it by itself";
        EXPECT_FALSE(first.Hidden(Options::RealTime::TimingClock));
        // Made after the store was opened, so the lines compared below are those of the Restore
        // calls.
        LogCapture log;
        first.RestoreSpaceBarOptions();
        first.RestoreListMenuOptions();
        // The argument matches what Open returned: true for a new file, which writes the row at
        // once. The second run passes false and gets the stored False back.
        first.RestoreReleaseDevices(true);
        EXPECT_EQ(log.Lines(), QStringList({ "Space_Clear_Enable: False", "Space_Longpress_Exit_Enable: False", "Release_Devices_Enable: True" }));
        EXPECT_EQ(StoredRows(PreferencesFile(PlatformFlavour::Windows)), QStringList({ "Release_Devices_Enable=True" }))
            << "a new file gets the release option, and nothing else until chosen";

        // The changes go against the defaults, so the second run can pass only if the values
        // really come from the file. Active sensing, hidden by default, is therefore shown.
        first.SetSpaceClear(true);
        first.SetHidden(Options::RealTime::TimingClock, true);
        first.SetHidden(Options::RealTime::ActiveSensing, false);
        first.SetReleaseDevices(false);
        EXPECT_FALSE(first.ReadableColours()) << "the designed colours";
        first.SetReadableColours(true);
        first.StorePosition(-5, 300);
        // Read while the store is still open, which proves that nothing waits for Close. Options
        // left alone, such as Space_Longpress_Exit_Enable, have no row.
        EXPECT_EQ(StoredRows(PreferencesFile(PlatformFlavour::Windows)),
            QStringList({ "Hide_Active_Sensing=False", "Hide_Timing_Clock=True", "Readable_Colours=True", "Release_Devices_Enable=False",
                "Space_Clear_Enable=True", "window_position_x=-5", "window_position_y=300" }));
        store.Close();
    }
    // A fresh store has no cache from the first run, so what it knows comes from the file.
    PreferencesStore again;
    ASSERT_FALSE(again.Open(PlatformFlavour::Windows)) << "the file is there from the first run";
    Options second(again);
    LogCapture log;
    second.RestoreSpaceBarOptions();
    second.RestoreListMenuOptions();
    second.RestoreReleaseDevices(false);
    EXPECT_EQ(log.Lines(), QStringList({ "Space_Clear_Enable: True", "Space_Longpress_Exit_Enable: False", "Release_Devices_Enable: False" }));
    EXPECT_TRUE(second.SpaceClear());
    EXPECT_FALSE(second.SpaceLongpressExit());
    EXPECT_FALSE(second.ReleaseDevices());
    EXPECT_TRUE(second.Hidden(Options::RealTime::TimingClock));
    EXPECT_FALSE(second.Hidden(Options::RealTime::ActiveSensing));
    EXPECT_FALSE(second.Hidden(Options::RealTime::OtherRealTime)) << "missing: a first run's choice";
    EXPECT_TRUE(second.ReadableColours());
    // The position comes back as stored, even off the screen; pulling it in is left to
    // PlaceWindow.
    EXPECT_EQ(second.StoredPosition().x, -5);
    EXPECT_EQ(second.StoredPosition().y, 300);
    again.Close();
}

TEST(WindowPlacementRule, StoredPositionsArePulledOntoTheScreen)
{
    const QSize screen(1440, 900);
    const QSize window(600, 537);
    struct Case { int64_t x, y, expectedX, expectedY; };
    // The axes are judged separately. A coordinate of 0 or less becomes 10 across; 0 becomes 60
    // down, so missing keys, read as 0, give 10,60. At 840 the window ends exactly at 840 + 600 =
    // 1440 and stays; at 841 it moves to 1440 - 600 - 10 = 830. Down, 363 + 537 = 900 fits, while
    // 364 moves to 900 - 537 - 10 = 353.
    const std::vector<Case> cases {
        { 0, 0, 10, 60 }, { -5, 3, 10, 3 }, { 1, 1, 1, 1 },
        { 841, 100, 830, 100 }, { 840, 100, 840, 100 },
        { 100, 364, 100, 353 }, { 100, 363, 100, 363 },
        { 5000, 5000, 830, 353 },
    };
    for (const Case& c : cases) {
        const Placement place = PlaceWindow(c.x, c.y, screen, window);
        EXPECT_EQ(place.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(place.y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST(WindowPlacementRule, TheFrameCountsAndItsTitleBarStaysOnTheScreen)
{
    const QSize screen(1440, 900);
    const QSize window(600, 556); // content and menu bar
    // Left, top, right, bottom: the 20 is the title bar. Positions are those of the window inside
    // its frame, so x = 1, y = 20 puts the frame's corner at 0,0.
    const QMargins frame(1, 20, 1, 1);
    struct Case { QSize screen; int64_t x, y, expectedX, expectedY; const char* what; };
    // The right and bottom borders count in the pull: 1440 - 600 - 1 - 10 = 829 and 900 - 556 - 1
    // - 10 = 333. The limit at the top left has to win over that pull: on the 450-high screen it
    // gives 450 - 556 - 1 - 10 = -117, which is raised to 20 so the title bar can still be
    // grabbed.
    const std::vector<Case> cases {
        { screen, 1000, 600, 829, 333, "pulled in with the border, 10 pixels inside" },
        { screen, 829, 333, 829, 333, "already inside" },
        { screen, 0, 0, 10, 60, "first run" },
        { screen, 5, 3, 5, 20, "the title bar would be above the screen" },
        { QSize(720, 450), 1000, 600, 109, 20, "taller than the screen (200% on 1440 x 900): the title bar on it" },
        { QSize(500, 400), 0, 0, 1, 20, "larger than the screen: the frame's top-left corner on it" },
    };
    for (const Case& c : cases) {
        const Placement place = PlaceWindow(c.x, c.y, c.screen, window, frame);
        EXPECT_EQ(place.x, c.expectedX) << c.what;
        EXPECT_EQ(place.y, c.expectedY) << c.what;
    }
}

} // namespace
