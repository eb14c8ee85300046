#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class DataListModel;
class QIODevice;

// Rows as text, as they are shown: tab-separated like a copied row, or
// comma-separated with RFC 4180 quoting (a field with a comma, a quote or a
// line break is quoted and its quotes doubled; lines end in CR LF).
enum class RowsFormat { TabSeparated, CommaSeparated };

// Comma-separated for a name ending in ".csv" (any case), else tab-separated.
RowsFormat FormatForFileName(const QString& fileName);

// One row's cells as a line, without its line ending.
QString JoinCells(const QStringList& cells, RowsFormat format);
QString RowLine(const DataListModel& rows, int row, RowsFormat format);
QByteArray LineEnding(RowsFormat format);

// Writes every row, in UTF-8, a line each. `progress` hears how many rows
// are written now and then, and stops the writing by returning false.
// Returns false when the writing stopped or the device failed.
bool WriteRows(const DataListModel& rows, QIODevice& out, RowsFormat format,
    const std::function<bool(int written)>& progress = {});
