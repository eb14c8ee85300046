#include "display/RowsText.h"

#include <QIODevice>

#include "display/DataListModel.h"

namespace {

constexpr qsizetype kWriteChunk = qsizetype { 256 } * 1024;
constexpr int kProgressEvery = 16384;

bool NeedsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

} // namespace

RowsFormat FormatForFileName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? RowsFormat::CommaSeparated : RowsFormat::TabSeparated;
}

QString JoinCells(const QStringList& cells, RowsFormat format)
{
    if (format == RowsFormat::TabSeparated)
        return cells.join(QLatin1Char('\t'));
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        const QString& cell = cells[i];
        if (NeedsQuotes(cell))
            line += QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        else
            line += cell;
    }
    return line;
}

QString RowLine(const DataListModel& rows, int row, RowsFormat format)
{
    QStringList cells;
    cells.reserve(DataListModel::kColumnCount);
    for (int column = 0; column < DataListModel::kColumnCount; ++column)
        cells << rows.Text(row, column);
    return JoinCells(cells, format);
}

QByteArray LineEnding(RowsFormat format)
{
    return format == RowsFormat::CommaSeparated ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

bool WriteRows(const DataListModel& rows, QIODevice& out, RowsFormat format, const std::function<bool(int)>& progress)
{
    const QByteArray ending = LineEnding(format);
    const int count = rows.rowCount();
    QByteArray chunk;
    chunk.reserve(kWriteChunk + 1024);
    for (int row = 0; row < count; ++row) {
        chunk += RowLine(rows, row, format).toUtf8();
        chunk += ending;
        if (chunk.size() >= kWriteChunk) {
            if (out.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
        if (progress && (row + 1) % kProgressEvery == 0 && !progress(row + 1))
            return false;
    }
    return out.write(chunk) == chunk.size() && (!progress || progress(count));
}
