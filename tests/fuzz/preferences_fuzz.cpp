// Fuzz target: the preferences file's loading (src/prefs: SqliteDatabase,
// PreferencesStore, Options), alone, with no window: the file is loaded and
// every option restored as a start of the program does it, then (on a share
// of the inputs) an option is changed as a user would change it. SQLite's
// files are in memory (MemoryVfs), not on disk: what it reads and writes of
// them is the same, without the system's calls.
//
// The input's first byte says what Preferences.db is made of:
//   bit 0 clear  the rest of the input, as the file's bytes (a real
//                preferences file among the seeds, so that SQLite's pages
//                are read as much as its header);
//   bit 0 set    a sound database whose table holds the rest of the input
//                as keys and values: a line each, "key=value" ("key" alone:
//                a NULL value), the bytes as they are, UTF-8 or not.
// and bits 1-2 what is done with it:
//   0            loaded, then an option changed as a user changes it (bit 3
//                says which: a flag, or a text with quotes in it), and
//                loaded again as the next start loads it;
//   1 to 3       only loaded (the changes on a share of the inputs: each is
//                a transaction on disk, dearer than the loading).
//
// Beyond "no crash, no sanitizer report", what a user relies on:
//   - loading never changes the file;
//   - every option comes out as one the program can use: controllers 0 to
//     127, a window's place on the screen and its size sane, a keeping
//     limit never negative and the number stored or none;
//   - a file the program cannot use as its preferences (not a database, no
//     table it can read, damaged) is left as it was, whatever the user
//     changes;
//   - what the program says it stored is what the file gives the next start.

#include <QDir>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryVfs.h"
#include "core/DebugLog.h"
#include "prefs/Options.h"
#include "prefs/Preferences.h"
#include "prefs/WindowPlacement.h"

namespace {

constexpr const char* kTarget = "preferences_fuzz";

[[noreturn]] void Fail(const char* what)
{
    FuzzCheckFailed(kTarget, what);
}

namespace Key = Preferences::Key;

QString PreferencesFile()
{
    return QDir(Preferences::FolderFor(PlatformFlavour::Mac)).filePath(Preferences::kFileName);
}

void RemoveFiles(const QString& file)
{
    for (const char* beside : { "", "-journal", "-wal", "-shm" })
        MemoryVfs::Remove(file + QLatin1String(beside));
}

// The bytes of the database in memory `db`.
QByteArray BytesOf(sqlite3* db)
{
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (!bytes)
        Fail("a database could not be made");
    QByteArray made(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    return made;
}

// The connection in memory every database made of an input is made on,
// opened once (one opened for each input cost a twentieth of its time).
sqlite3* MakingDatabase()
{
    static sqlite3* const db = [] {
        sqlite3* made = nullptr;
        if (sqlite3_open(":memory:", &made) != SQLITE_OK)
            Fail("a database could not be made");
        return made;
    }();
    return db;
}

// The bytes of a database with an empty Pref table, made once.
const QByteArray& EmptyDatabase()
{
    static const QByteArray empty = [] {
        sqlite3* db = MakingDatabase();
        if (sqlite3_exec(db, "CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("a database could not be made");
        return BytesOf(db);
    }();
    return empty;
}

// Makes the connection's database the empty one again.
void Empty(sqlite3* db)
{
    const QByteArray& empty = EmptyDatabase();
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(empty.size())));
    if (image)
        std::memcpy(image, empty.constData(), static_cast<size_t>(empty.size()));
    if (!image
        || sqlite3_deserialize(db, "main", image, empty.size(), empty.size(), SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
            != SQLITE_OK)
        Fail("a database could not be made");
}

// How many free pages a database's bytes say it has (its header's count).
uint32_t FreePages(const QByteArray& database)
{
    constexpr qsizetype kFreelistCountAt = 36; // big-endian, in the database header
    if (database.size() < kFreelistCountAt + 4)
        return 0;
    const auto* count = reinterpret_cast<const uint8_t*>(database.constData()) + kFreelistCountAt;
    return uint32_t { count[0] } << 24 | uint32_t { count[1] } << 16 | uint32_t { count[2] } << 8 | count[3];
}

// The bytes of a sound database whose Pref table holds the lines of `text`:
// made in memory on one connection, in one transaction that first deletes
// the rows the input before made (a file, a table or a database made for
// each, or a transaction a line, would cost more than the rest of an input).
// The pages those rows leave that this input's do not use again are free
// pages in its file, as a file whose rows were replaced has them; past a
// few, the next input starts from an empty database, so that files stay as
// small as their rows.
QByteArray MadeDatabase(std::span<const uint8_t> text)
{
    (void)EmptyDatabase(); // the table made
    sqlite3* db = MakingDatabase();
    static sqlite3_stmt* const insert = [db] {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)", -1, &prepared, nullptr) != SQLITE_OK)
            Fail("a database could not be filled");
        return prepared;
    }();
    if (sqlite3_exec(db, "BEGIN; DELETE FROM Pref", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("a database could not be made");
    const auto* begin = reinterpret_cast<const char*>(text.data());
    const char* const end = begin + text.size();
    while (begin < end) {
        const char* lineEnd = std::find(begin, end, '\n');
        const char* equals = std::find(begin, lineEnd, '=');
        sqlite3_bind_text(insert, 1, begin, static_cast<int>(equals - begin), SQLITE_STATIC);
        if (equals == lineEnd)
            sqlite3_bind_null(insert, 2);
        else
            sqlite3_bind_text(insert, 2, equals + 1, static_cast<int>(lineEnd - equals - 1), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        begin = lineEnd + (lineEnd < end ? 1 : 0);
    }
    sqlite3_clear_bindings(insert); // nothing bound to the input once it is gone
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("a database could not be filled");
    QByteArray made = BytesOf(db);
    constexpr uint32_t kFreePagesKept = 4;
    if (FreePages(made) > kFreePagesKept)
        Empty(db);
    return made;
}

// Whether `sql` runs to its end on `db`; `first` (where given) gets the
// first column of its first row.
bool RunsToItsEnd(sqlite3* db, const char* sql, std::string* first = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    bool ran = false;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            if (first && first->empty())
                if (const unsigned char* text = sqlite3_column_text(statement, 0))
                    *first = reinterpret_cast<const char*>(text);
        ran = step == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return ran;
}

// Whether `bytes` are a database the program can use as its preferences:
// its Pref table reads whole, and SQLite's check finds it whole; judged on a
// copy in memory that nobody changes.
bool ReadsAsPreferences(QByteArray bytes)
{
    sqlite3* db = nullptr;
    bool read = false;
    std::string verdict;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK
        && sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), bytes.size(), SQLITE_DESERIALIZE_READONLY)
            == SQLITE_OK)
        read = RunsToItsEnd(db, "SELECT Key,Value FROM Pref") && RunsToItsEnd(db, "PRAGMA integrity_check(1)", &verdict) && verdict == "ok";
    sqlite3_close(db);
    return read;
}

// A keeping limit as the Captures window and the keeping take it: never
// negative, and the number stored or none (0), never another one.
bool KeptAsStored(int limit, const QVariant& stored, int missing)
{
    const int64_t number = stored.isValid() ? Preferences::ToInt64(stored) : missing;
    return limit >= 0 && (limit == 0 || limit == number);
}

bool SaneGeometry(const std::optional<QRect>& frame)
{
    constexpr int kFar = 100000;
    return !frame
        || (frame->width() > 0 && frame->height() > 0 && frame->width() <= kFar && frame->height() <= kFar && std::abs(frame->x()) <= kFar
            && std::abs(frame->y()) <= kFar);
}

void CheckRestored(const Options& options, const PreferencesStore& store)
{
    for (const int controller : options.Filter().hiddenControllers)
        if (controller < 0 || controller > 127)
            Fail("a hidden controller that no controller number is");
    if (!SaneGeometry(options.InspectorGeometry()) || !SaneGeometry(options.FileWindowGeometry()) || !SaneGeometry(options.ListWindowGeometry())
        || !SaneGeometry(options.CapturesWindowGeometry()))
        Fail("a window's stored place or size that no screen holds");
    // The main window, placed where it was left, has its frame's corner on the screen.
    const QSize screen(1280, 800);
    const QMargins frame(2, 28, 2, 2);
    const Options::Position stored = options.StoredPosition();
    const Placement place = PlaceWindow(stored.x, stored.y, screen, QSize(640, 480), frame);
    if (place.x < frame.left() || place.x - frame.left() >= screen.width() || place.y < frame.top() || place.y - frame.top() >= screen.height())
        Fail("the window placed where it was left is off the screen");
    if (!KeptAsStored(options.CapturesKeepGigabytes(), store.Value(Key::kCapturesKeepGigabytes), Options::kDefaultKeepGigabytes)
        || !KeptAsStored(options.CapturesKeepDays(), store.Value(Key::kCapturesKeepDays), 0))
        Fail("a limit of the captures kept that is not the one stored");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("XDG_DATA_HOME", FuzzScratchFolder().filePath(QStringLiteral("data")).toUtf8());
    SetDebugLogSink([](const QString&) {}); // a line per option restored would drown the fuzzer's own output
    QDir().mkpath(Preferences::FolderFor(PlatformFlavour::Mac));
    // The program looks for the file on disk before it opens it: one stands
    // there, empty, for every input, and SQLite opens what the input makes
    // of it, in memory.
    if (!WriteFuzzFile(PreferencesFile(), {}))
        Fail("the preferences file could not be made");
    MemoryVfs::MakeDefault();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = PreferencesFile();
    RemoveFiles(file);
    const std::span<const uint8_t> rest = size > 0 ? std::span(data + 1, size - 1) : std::span<const uint8_t>();
    const bool made = size > 0 && (data[0] & 1);
    const bool changed = size == 0 || (data[0] & 6) == 0;
    const QByteArray original = made ? MadeDatabase(rest) : FuzzBytes(rest.data(), rest.size());
    MemoryVfs::Write(file, original);

    // Loaded as a start of the program loads it.
    PreferencesStore store;
    Options options(store);
    if (options.Open(PlatformFlavour::Mac))
        Fail("a preferences file that was there was taken as new");
    options.RestoreSpaceBarOptions();
    options.RestoreListMenuOptions();
    options.RestoreReleaseDevices(false);
    CheckRestored(options, store);
    if (MemoryVfs::Read(file) != original)
        Fail("loading the preferences changed the file");
    if (!changed) {
        store.Close();
        if (MemoryVfs::Exists(file + QStringLiteral("-journal")) || MemoryVfs::Read(file) != original)
            Fail("closing the preferences unchanged changed the file");
        return 0;
    }

    // Changed as a user changes it: a flag or a text, one an input (each is a
    // transaction on disk of its own, dearer than the loading).
    const bool text = size > 0 && (data[0] & 8);
    if (text)
        options.SetLastSaveFolder(QStringLiteral("/home/fuzz/\"MIDI\" 'files'"));
    else
        options.SetSpaceClear(!options.SpaceClear());
    store.Close();
    if (MemoryVfs::Exists(file + QStringLiteral("-journal")))
        Fail("a journal was left beside the preferences");
    if (MemoryVfs::Read(file) == original)
        return 0; // nothing was stored: the file keeps what it had, and so does the store
    // (One made as a sound database is one it can use.)
    if (!made && !ReadsAsPreferences(original))
        Fail("a preferences file the program cannot use was changed");

    // The next start finds what the program said it stored.
    PreferencesStore next;
    next.Open(PlatformFlavour::Mac);
    const QString key = text ? Key::kLastSaveFolder : Key::kSpaceClear;
    const QVariant said = store.Value(key);
    const QVariant found = next.Value(key);
    if (said.isValid() != found.isValid() || Preferences::StoredText(said) != Preferences::StoredText(found))
        Fail("what the program stored is not what the next start finds");
    next.Close();
    return 0;
}
