#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class RowView;

// Rows as lines of text, as they are shown: tab-separated like a copied row
// (a tab or line break inside a cell written as a space, other control
// characters as their Unicode pictures), or comma-separated with RFC 4180
// quoting (a field with a comma, a quote or a line break is quoted and its
// quotes doubled; lines end in CR LF).
enum class RowsFormat { TabSeparated, CommaSeparated };

// One row's cells as a line, without its line ending.
QString JoinCells(const QStringList& cells, RowsFormat format);
// Row `row` of what the list shows.
QString RowLine(const RowView& rows, int row, RowsFormat format);
QByteArray LineEnding(RowsFormat format);
