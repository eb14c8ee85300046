#include "files/CaptureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <algorithm>

#include "files/CaptureBlocks.h"
#include "files/CaptureFileReader.h"
#include "files/SaveFile.h"

namespace {

// A lock beside a capture file that a running program holds.
bool BeingWritten(const QString& path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // stale only when its program is gone
    if (!lock.tryLock(0))
        return lock.error() == QLockFile::LockFailedError;
    lock.unlock();
    return false;
}

} // namespace

CaptureFileWriter::Begin CaptureFolder::NewCapture(const CaptureClock& started) const
{
    QDir().mkpath(path_);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(started.startedMs);
    const QString stem = QStringLiteral("Capture ") + at.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = QDir(path_).filePath(stem + QLatin1Char('.') + QLatin1String(kExtension));
    for (int number = 2; QFileInfo::exists(path) || issued_.contains(path); ++number)
        path = QDir(path_).filePath(QStringLiteral("%1 (%2).%3").arg(stem).arg(number).arg(QLatin1String(kExtension)));
    issued_ << path;
    return { path, started };
}

std::vector<CaptureFolder::Entry> CaptureFolder::List(Detail detail) const
{
    std::vector<Entry> entries;
    const QFileInfoList files = QDir(path_).entryInfoList({ QStringLiteral("*.") + QLatin1String(kExtension) }, QDir::Files);
    for (const QFileInfo& file : files) {
        Entry entry;
        entry.path = file.filePath();
        entry.size = file.size();
        if (detail == Detail::Glance) {
            const std::optional<CaptureFileReader::Glance> glance = CaptureFileReader::GlanceAt(file.filePath());
            if (!glance)
                continue;
            entry.started = QDateTime::fromMSecsSinceEpoch(glance->header.startedMs);
            entry.closed = glance->closed;
        } else {
            const std::optional<CaptureFileReader::Summary> summary = CaptureFileReader::Summarize(file.filePath());
            if (!summary)
                continue;
            entry.started = QDateTime::fromMSecsSinceEpoch(summary->header.startedMs);
            entry.lengthMs = summary->lengthMs;
            entry.devices = summary->devices;
            entry.messages = summary->messages;
            entry.closed = summary->closed;
        }
        entries.push_back(std::move(entry));
    }
    // Captures begun in the same second are told apart by the number after their name.
    const auto number = [](const QString& path) {
        static const QRegularExpression suffix(QStringLiteral(" \\((\\d+)\\)\\.[^.]+$"));
        const QRegularExpressionMatch match = suffix.match(path);
        return match.hasMatch() ? match.captured(1).toInt() : 1;
    };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return a.started != b.started ? a.started > b.started : number(a.path) > number(b.path);
    });
    return entries;
}

QStringList CaptureFolder::LeftOpen(const QString& live) const
{
    QStringList found;
    for (const Entry& entry : List(Detail::Glance)) {
        if (!entry.closed && entry.path != live && !BeingWritten(entry.path))
            found << entry.path;
    }
    return found;
}

bool CaptureFolder::CloseLeftOpen(const QString& path)
{
    const std::optional<CaptureFileReader::Summary> summary = CaptureFileReader::Summarize(path);
    if (!summary)
        return false;
    // Closed as a start of the program sees it: by its last block.
    const std::optional<CaptureFileReader::Glance> glance = CaptureFileReader::GlanceAt(path);
    if (glance && glance->closed)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.resize(static_cast<qint64>(std::max<uint64_t>(summary->soundEnd, CaptureFormat::kHeaderSize))))
        return false;
    std::vector<uint8_t> end;
    CaptureBlocks::AppendBlock(end, CaptureFormat::BlockType::End, summary->blocks,
        CaptureBlocks::EndPayload({ summary->messages, summary->rows, summary->lastWhen, CaptureBlocks::kClosedWhenFound, QDateTime::currentMSecsSinceEpoch() }));
    file.seek(file.size());
    const bool written = file.write(reinterpret_cast<const char*>(end.data()), static_cast<qint64>(end.size())) == static_cast<qint64>(end.size());
    QFile::remove(path + QStringLiteral(".lock"));
    return written && file.flush();
}

QStringList CaptureFolder::Keep(qint64 bytes, int days, const QString& live) const
{
    QStringList removed;
    qint64 kept = 0;
    bool full = false; // once a capture does not fit, no older one is kept
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-days);
    for (const Entry& entry : List(Detail::Glance)) { // the newest first
        const bool tooOld = days > 0 && entry.started < oldest;
        full = full || (bytes > 0 && kept + entry.size > bytes);
        if (entry.path != live && (tooOld || full) && Remove(entry.path)) {
            removed << entry.path;
            continue;
        }
        kept += entry.size;
    }
    return removed;
}

QString CaptureFolder::Copy(const QString& from, const QString& to)
{
    const std::optional<CaptureFileReader::Summary> summary = CaptureFileReader::Summarize(from);
    QFile source(from);
    if (!summary || !source.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 is no capture file that can be read").arg(QFileInfo(from).fileName());
    return SaveFileWhole(to, [&](QIODevice& out) {
        constexpr qint64 kPiece = qint64 { 1 } << 20;
        for (qint64 left = static_cast<qint64>(summary->soundEnd); left > 0;) {
            const QByteArray piece = source.read(std::min(left, kPiece));
            if (piece.isEmpty() || out.write(piece) != piece.size())
                return false;
            left -= piece.size();
        }
        if (summary->closed)
            return true;
        std::vector<uint8_t> end;
        CaptureBlocks::AppendBlock(end, CaptureFormat::BlockType::End, summary->blocks,
            CaptureBlocks::EndPayload({ summary->messages, summary->rows, summary->lastWhen, 0, QDateTime::currentMSecsSinceEpoch() }));
        return out.write(reinterpret_cast<const char*>(end.data()), static_cast<qint64>(end.size())) == static_cast<qint64>(end.size());
    });
}

bool CaptureFolder::Remove(const QString& path)
{
    if (BeingWritten(path))
        return false;
    QFile::remove(path + QStringLiteral(".lock"));
    return QFile::remove(path);
}
