/*
 * Keeps each file as a vector of bytes in one map keyed by name, and gives SQLite a table of
 * functions that work on those vectors instead of the disk. Open finds or makes the entry and
 * shares its bytes with the open file, so SQLite and the helpers at the end see the same contents.
 * Replacing or erasing an entry leaves a file that is already open with its old bytes. Nothing
 * here takes a lock, so all use must stay in one thread.
 */
#include "MemoryVfs.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// Every file, by the name SQLite opens it by (its path, as given).
std::map<std::string, std::shared_ptr<Bytes>>& Files()
{
    static std::map<std::string, std::shared_ptr<Bytes>> files;
    return files;
}

std::string NameOf(const QString& path)
{
    // Names are matched byte for byte, with no folder resolved: "a.db" and "./a.db" are two files.
    return QFile::encodeName(path).toStdString();
}

// An open file: SQLite's own part first, as it expects; made in the memory
// SQLite gives for it, and unmade when it is closed.
struct MemoryFile {
    // Must stay the first member, as the methods cast SQLite's pointer to the whole struct.
    sqlite3_file base;
    std::shared_ptr<Bytes> bytes;
    std::string deleteOnClose; // a name, where the file goes when it is closed
};

Bytes& BytesOf(sqlite3_file* file)
{
    return *reinterpret_cast<MemoryFile*>(file)->bytes;
}

int Close(sqlite3_file* file)
{
    auto* open = reinterpret_cast<MemoryFile*>(file);
    if (!open->deleteOnClose.empty()) {
        // The entry goes only if it still holds this file's bytes; a newer file made under the
        // same name stays.
        const auto found = Files().find(open->deleteOnClose);
        if (found != Files().end() && found->second == open->bytes)
            Files().erase(found);
    }
    // The memory is SQLite's, so only the destructor runs; it drops this file's share of the
    // bytes.
    open->~MemoryFile();
    return SQLITE_OK;
}

int Read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset)
{
    const Bytes& bytes = BytesOf(file);
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // With 100 bytes held, 16 asked for at offset 90 gives 10 and six zeros; from offset 100 on it
    // gives none.
    const sqlite3_int64 got = offset >= size ? 0 : std::min<sqlite3_int64>(amount, size - offset);
    if (got > 0)
        std::memcpy(into, bytes.data() + offset, static_cast<size_t>(got));
    if (got == amount)
        return SQLITE_OK;
    // As the file system's VFS does: what is past the end reads as zeros.
    std::memset(static_cast<char*>(into) + got, 0, static_cast<size_t>(amount - got));
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset)
{
    Bytes& bytes = BytesOf(file);
    const auto end = static_cast<size_t>(offset) + static_cast<size_t>(amount);
    // A write past the end grows the file, and the gap reads as zeros.
    if (bytes.size() < end)
        bytes.resize(end);
    std::memcpy(bytes.data() + offset, from, static_cast<size_t>(amount));
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    Bytes& bytes = BytesOf(file);
    if (static_cast<sqlite3_int64>(bytes.size()) > size)
        bytes.resize(static_cast<size_t>(size));
    return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    *size = static_cast<sqlite3_int64>(BytesOf(file).size());
    return SQLITE_OK;
}

int Sync(sqlite3_file*, int) { return SQLITE_OK; }
int Lock(sqlite3_file*, int) { return SQLITE_OK; } // one connection at a time, in one thread
// No lock is ever reported, so SQLite may treat a journal it finds as left over and roll it back.
int CheckReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}
int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int SectorSize(sqlite3_file*) { return 512; }
int DeviceCharacteristics(sqlite3_file*) { return 0; }

// Version 1 tells SQLite not to call the null entries, for shared memory and mapping; Lock serves
// for unlocking too.
const sqlite3_io_methods kMethods = { 1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Lock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

sqlite3_vfs* System()
{
    // Looked up once: after the registration, the default would be this VFS, and the forwarding
    // calls below would call themselves.
    static sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
    return system;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite calls Close after a failed open if this is set.
    file->pMethods = nullptr; // until it is open
    static unsigned temporaries = 0;
    const std::string named = name ? std::string(name) : "temporary-" + std::to_string(++temporaries);
    std::shared_ptr<Bytes>& bytes = Files()[named];
    if (!bytes) {
        if (!(flags & SQLITE_OPEN_CREATE)) {
            // The lookup above has already added an empty entry, which Access would otherwise
            // report as a file.
            Files().erase(named);
            return SQLITE_CANTOPEN;
        }
        bytes = std::make_shared<Bytes>();
    }
    // This clears the base as well, so the methods are set after it. A file without a name is
    // always dropped at closing.
    auto* open = new (file) MemoryFile { {}, bytes, (flags & SQLITE_OPEN_DELETEONCLOSE) || !name ? named : std::string() };
    open->base.pMethods = &kMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int)
{
    Files().erase(name);
    return SQLITE_OK;
}

int Access(sqlite3_vfs*, const char* name, int, int* found)
{
    *found = Files().count(name) > 0;
    return SQLITE_OK;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    // Leaves room for the ending zero: a size of 10 takes nine characters.
    if (static_cast<int>(std::strlen(name)) >= size)
        return SQLITE_CANTOPEN;
    std::strcpy(out, name);
    return SQLITE_OK;
}

// What is no file is the system's.
void* DlOpen(sqlite3_vfs*, const char* name) { return System()->xDlOpen(System(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { System()->xDlError(System(), size, out); }
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) { return System()->xDlSym(System(), library, symbol); }
void DlClose(sqlite3_vfs*, void* library) { System()->xDlClose(System(), library); }
int Randomness(sqlite3_vfs*, int size, char* out) { return System()->xRandomness(System(), size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return System()->xSleep(System(), microseconds); }
int CurrentTime(sqlite3_vfs*, double* now) { return System()->xCurrentTime(System(), now); }
int GetLastError(sqlite3_vfs*, int, char*) { return 0; }

} // namespace

namespace MemoryVfs {

void MakeDefault()
{
    (void)System(); // the file system's, found before this one is the default
    // Static because SQLite keeps the pointer; the second field tells it how much memory to give
    // Open for each file.
    static sqlite3_vfs vfs = { 1, sizeof(MemoryFile), 1024, nullptr, "kestrapod-fuzz-memory", nullptr, Open, Delete, Access, FullPathname,
        DlOpen, DlError, DlSym, DlClose, Randomness, Sleep, CurrentTime, GetLastError, nullptr, nullptr, nullptr, nullptr };
    sqlite3_vfs_register(&vfs, 1);
}

QByteArray Read(const QString& path)
{
    const auto found = Files().find(NameOf(path));
    if (found == Files().end())
        return {};
    const Bytes& bytes = *found->second;
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void Write(const QString& path, const QByteArray& bytes)
{
    // Puts in a new vector rather than changing the old one, which an open file may still share.
    Files()[NameOf(path)] = std::make_shared<Bytes>(bytes.begin(), bytes.end());
}

bool Exists(const QString& path)
{
    return Files().count(NameOf(path)) > 0;
}

void Remove(const QString& path)
{
    Files().erase(NameOf(path));
}

} // namespace MemoryVfs
