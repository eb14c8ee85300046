#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

#include "capture/CaptureClock.h"
#include "capture/RowLines.h"

class RowView;

// Comma-separated for a name ending in ".csv" (any case), else tab-separated.
RowsFormat FormatForFileName(const QString& fileName);

// How rows are written: the separator, and whether each line begins with the
// message's time of day, told from when the capture began.
struct RowsLayout {
    RowsFormat format = RowsFormat::TabSeparated;
    std::optional<CaptureClock> timeOfDay;
};

// Writes rows 0 .. count - 1 of what the list shows, in UTF-8, a line each,
// after a line of the columns' headings in CSV. `progress` hears how
// many rows are written now and then, and stops the writing by returning
// false. Returns false when the writing stopped or the device failed.
bool WriteRows(const RowView& rows, int count, QIODevice& out, const RowsLayout& layout,
    const std::function<bool(int written)>& progress = {});
