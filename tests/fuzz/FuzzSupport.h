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
#include <memory>
#include <span>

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

inline bool WriteFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFuzzFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
