#pragma once

// Files of SQLite's in memory, by name: a VFS a fuzz target makes SQLite's
// default, so that a database the program opens by its path (and the journal
// beside it) is read and written with no call to the system. A target of the
// preferences file's loading opens one a few times an input, and the system
// calls of the file system's VFS (a path's every folder looked up for each,
// its locks, its journal looked for) cost more than the reading. The target
// puts a file's bytes here and reads them back, as it would on disk.

#include <QByteArray>
#include <QString>

namespace MemoryVfs {

// Makes these files SQLite's default VFS (once; before any database is opened).
void MakeDefault();
// The file at `path`: its bytes (none when there is no such file).
QByteArray Read(const QString& path);
void Write(const QString& path, const QByteArray& bytes);
bool Exists(const QString& path);
void Remove(const QString& path);

} // namespace MemoryVfs
