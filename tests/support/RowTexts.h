#pragma once

#include <QStringList>

#include "capture/DataRow.h"

// The rows as the list shows them, a line each: its six cells joined by
// `between`. `Rows` is a view of them (RowView) or the rows captured (CapturedRows).
template <class Rows>
QStringList RowTexts(const Rows& rows, const QString& between = QStringLiteral("|"))
{
    QStringList lines;
    for (int row = 0; row < rows.Count(); ++row) {
        QStringList cells;
        for (int column = 0; column < kDataListColumns; ++column)
            cells << rows.Text(row, column);
        lines << cells.join(between);
    }
    return lines;
}
