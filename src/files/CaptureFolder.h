#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/CaptureFileWriter.h"

// The program's capture files, in a Captures folder beside Preferences.db:
// the file a new capture goes into, the captures kept from earlier runs and
// what each holds, those a crash left open, and the keeping of at most so
// many gigabytes and days of them.
class CaptureFolder {
public:
    static constexpr auto kExtension = "kcap";

    explicit CaptureFolder(QString path)
        : path_(std::move(path))
    {
    }
    const QString& Path() const { return path_; }

    // A new capture's file, named by the time it started ("Capture
    // 2026-12-17 23.41.05.kcap", with a number after it where that is
    // taken, or given already); the folder is made where it is missing.
    CaptureFileWriter::Begin NewCapture(const CaptureClock& started) const;

    struct Entry {
        QString path;
        QDateTime started; // local time
        int64_t lengthMs = 0;
        qint64 size = 0;
        QStringList devices;
        uint64_t messages = 0;
        bool closed = false;
    };
    // Every capture file in the folder, the newest first: summarized (length,
    // devices, messages: every block header read), or at a glance (start,
    // size, closed: the same few bytes of each, whatever its size, as a start
    // of the program needs).
    enum class Detail { Summary, Glance };
    std::vector<Entry> List(Detail detail = Detail::Summary) const;
    // The captures a crash left open: not closed, and not being written by
    // a program running now (`live`, this program's own, is left out too).
    QStringList LeftOpen(const QString& live) const;
    // Ends a capture a crash left open (a block it cut short is cut off, and
    // an end block says it was closed when found), so that it is not found
    // again. False when the file could not be changed.
    static bool CloseLeftOpen(const QString& path);
    // Removes the oldest captures until those kept take at most `bytes` and
    // none is older than `days` (0: no limit on either); `live` is never
    // removed. Returns the paths removed.
    QStringList Keep(qint64 bytes, int days, const QString& live) const;
    // Removes a capture file (and a lock left beside it).
    static bool Remove(const QString& path);
    // Copies capture `from` to `to` as it is now, whole and ended: a capture
    // still being written is copied up to its last whole block, and the copy
    // gets the end block the capture has not yet. Returns what went wrong,
    // empty on success.
    static QString Copy(const QString& from, const QString& to);

private:
    QString path_;
    mutable QStringList issued_; // names given, whose files may not be made yet
};
