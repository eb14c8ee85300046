#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CapturedRows;

// Rows as lines of text, as they are shown: tab-separated like a copied row,
// or comma-separated with RFC 4180 quoting (a field with a comma, a quote or
// a line break is quoted and its quotes doubled; lines end in CR LF).
enum class RowsFormat { TabSeparated, CommaSeparated };

// One row's cells as a line, without its line ending.
QString JoinCells(const QStringList& cells, RowsFormat format);
QString RowLine(const CapturedRows& rows, int row, RowsFormat format);
QByteArray LineEnding(RowsFormat format);
