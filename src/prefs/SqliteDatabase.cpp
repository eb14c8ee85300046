#include "prefs/SqliteDatabase.h"

#include <sqlite3.h>

namespace {

// Another instance of the program may hold the file for a moment.
constexpr int kBusyTimeoutMs = 100;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

QString ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db); // the error text goes with it
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenExisting(const QString& path)
{
    return Open(path, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Create(const QString& path)
{
    return Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(db_);
}

bool SqliteDatabase::Execute(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::Query(const char* sql, const std::function<void(const QString&, const QString&)>& row)
{
    Statement statement = Prepare(db_, sql);
    if (!statement)
        return false;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(ColumnText(statement.get(), 0), ColumnText(statement.get(), 1));
    return step == SQLITE_DONE;
}

bool SqliteDatabase::Execute(const char* sql, const QString& first, const QString& second)
{
    Statement statement = Prepare(db_, sql);
    if (!statement)
        return false;
    const QByteArray one = first.toUtf8();
    const QByteArray two = second.toUtf8();
    if (sqlite3_bind_text(statement.get(), 1, one.constData(), static_cast<int>(one.size()), SQLITE_TRANSIENT) != SQLITE_OK
        || sqlite3_bind_text(statement.get(), 2, two.constData(), static_cast<int>(two.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        return false;
    return sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool SqliteDatabase::HoldsTogether()
{
    // Its first finding is enough: "ok", or the first thing wrong.
    Statement statement = Prepare(db_, "PRAGMA integrity_check(1)");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    const bool whole = ColumnText(statement.get(), 0) == QLatin1String("ok");
    return sqlite3_step(statement.get()) == SQLITE_DONE && whole;
}

bool SqliteDatabase::HeldByAnother() const
{
    const int error = sqlite3_errcode(db_);
    return error == SQLITE_BUSY || error == SQLITE_LOCKED;
}
