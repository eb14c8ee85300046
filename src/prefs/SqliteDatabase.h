#pragma once

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

// A small owner of one SQLite connection: open an existing file or create a
// new one, run statements, step through a query's rows as text, run a
// statement with bound text parameters. Every failure is reported as false;
// nothing here shows or logs anything.
class SqliteDatabase {
public:
    // Opens a database file that exists; nullptr when it cannot be opened.
    static std::unique_ptr<SqliteDatabase> OpenExisting(const QString& path);
    // Creates a new database file; nullptr when it cannot be created.
    static std::unique_ptr<SqliteDatabase> Create(const QString& path);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool Execute(const char* sql);
    // Runs a query, calling row(column 1, column 2) for each row, read as text.
    bool Query(const char* sql, const std::function<void(const QString&, const QString&)>& row);
    // Prepares the statement, binds the texts to its parameters 1 and 2, runs it.
    bool Execute(const char* sql, const QString& first, const QString& second);
    // Whether SQLite's own check of the file finds it whole: every page sound,
    // every index holding the rows of its table. False also when the check
    // could not run.
    bool HoldsTogether();
    // Whether the last failure was another connection holding the file for
    // a moment (rather than a file that is damaged, is no database, or
    // lacks what was asked for).
    bool HeldByAnother() const;

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    static std::unique_ptr<SqliteDatabase> Open(const QString& path, int flags);

    sqlite3* db_;
};
