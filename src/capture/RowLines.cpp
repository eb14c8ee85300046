#include "capture/RowLines.h"

#include "capture/RowView.h"

#include <algorithm>

namespace {

bool NeedsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

bool IsLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsControl(char16_t c)
{
    return c < 0x20 || c == 0x7F || IsLineBreak(c);
}

// A cell of tab-separated text (a device's name may hold anything): a tab
// or a line break would make another field or line, so they are written as
// spaces, and the other control characters as their Unicode pictures
// (U+2400 and on), so every line keeps its six fields.
QString TabSafe(const QString& cell)
{
    const auto first = std::find_if(cell.cbegin(), cell.cend(), [](QChar c) { return IsControl(c.unicode()); });
    if (first == cell.cend())
        return cell;
    QString safe = cell;
    for (qsizetype i = first - cell.cbegin(); i < safe.size(); ++i) {
        const char16_t c = safe[i].unicode();
        if (c == u'\t' || IsLineBreak(c))
            safe[i] = QLatin1Char(' ');
        else if (c < 0x20)
            safe[i] = QChar(0x2400 + c);
        else if (c == 0x7F)
            safe[i] = QChar(0x2421);
    }
    return safe;
}

} // namespace

QString JoinCells(const QStringList& cells, RowsFormat format)
{
    if (format == RowsFormat::TabSeparated) {
        QString line;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += QLatin1Char('\t');
            line += TabSafe(cells[i]);
        }
        return line;
    }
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

QString RowLine(const RowView& rows, int row, RowsFormat format)
{
    QStringList cells;
    cells.reserve(kDataListColumns);
    for (int column = 0; column < kDataListColumns; ++column)
        cells << rows.Text(row, column);
    return JoinCells(cells, format);
}

QByteArray LineEnding(RowsFormat format)
{
    return format == RowsFormat::CommaSeparated ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}
