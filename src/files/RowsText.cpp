#include "files/RowsText.h"

#include <QIODevice>
#include <QStringList>

#include "capture/RowView.h"

namespace {

constexpr qsizetype kWriteChunk = qsizetype { 256 } * 1024;
constexpr int kProgressEvery = 16384;

} // namespace

RowsFormat FormatForFileName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? RowsFormat::CommaSeparated : RowsFormat::TabSeparated;
}

bool WriteRows(const RowView& rows, int count, QIODevice& out, const RowsLayout& layout, const std::function<bool(int)>& progress)
{
    const QByteArray ending = LineEnding(layout.format);
    const CapturedRows& captured = rows.Rows();
    QByteArray chunk;
    chunk.reserve(kWriteChunk + 1024);
    QStringList cells;
    bool written = true;
    // A CSV file names its columns on its first line, as spreadsheets and
    // scripts read it; tab-separated text stays as Copy All Rows gives it.
    if (layout.format == RowsFormat::CommaSeparated) {
        cells = ColumnHeadings();
        if (layout.timeOfDay)
            cells.prepend(QStringLiteral("Time of day"));
        chunk += JoinCells(cells, layout.format).toUtf8();
        chunk += ending;
    }
    // A batch of rows at a time, so that progress can stop the writing between them.
    for (int from = 0; written && from < count; from += kProgressEvery) {
        const int to = std::min(count, from + kProgressEvery);
        rows.ForEachShown(from, to, [&](int, const DataRow& row) {
            if (!written)
                return;
            cells.clear();
            for (int column = 0; column < kDataListColumns; ++column)
                cells << CellText(row, column, captured.DeviceName(row.device));
            // Where the row gives no time (a SysEx's later bytes), no time of day either.
            if (layout.timeOfDay)
                cells.prepend(cells.front().isEmpty() ? QString() : layout.timeOfDay->TimeOfDay(row.when));
            chunk += JoinCells(cells, layout.format).toUtf8();
            chunk += ending;
            if (chunk.size() >= kWriteChunk) {
                written = out.write(chunk) == chunk.size();
                chunk.clear();
            }
        });
        if (written && progress && to < count && !progress(to))
            return false;
    }
    return written && out.write(chunk) == chunk.size() && (!progress || progress(count));
}
