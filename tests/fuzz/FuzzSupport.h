#pragma once

// What the fuzz targets share: how a check fails, and where a target that
// reads files from disk makes them.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

// A check failed: the target says which and aborts, so that libFuzzer keeps
// the input (and the replay of saved inputs fails).
[[noreturn]] inline void FuzzCheckFailed(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline std::span<const uint8_t> FuzzSpan(const QByteArray& bytes)
{
    return { reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()) };
}

// A throw-away folder for the files a target makes of its inputs: in memory
// (/dev/shm) where the machine has it, as thousands of files a second are
// written and read there; removed at exit.
inline QTemporaryDir& FuzzScratchFolder()
{
    static std::unique_ptr<QTemporaryDir> folder = [] {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        auto made = memory.isDir() && memory.isWritable()
            ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/kestrapod-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
        if (!made->isValid())
            FuzzCheckFailed("fuzz", "no folder for the files made of the inputs");
        return made;
    }();
    return *folder;
}

// A file's bytes written and read with the system's calls: a target does it
// several times an input, and QFile's own work would cost more than the
// writing and the reading (in memory).
inline bool WriteFuzzFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData()); // a new file, never one another reader still holds
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    for (ssize_t wrote = 0; written < bytes.size(); written += wrote)
        if ((wrote = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written))) <= 0)
            break;
    return ::close(fd) == 0 && written == bytes.size();
}

inline QByteArray ReadFuzzFile(const QString& path)
{
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        bytes.resize(static_cast<qsizetype>(status.st_size));
        qsizetype got = 0;
        for (ssize_t read = 0; got < bytes.size(); got += read)
            if ((read = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got))) <= 0)
                break;
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}
