#include "capture/RowIndex.h"

#include <algorithm>

void RowIndex::AddParts(int id, int firstPart, int count)
{
    if (count <= 0)
        return;
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        if (last.parts && last.message == id && last.part + (count_ - last.firstRow) == firstPart) {
            count_ += count;
            return;
        }
    }
    runs_.push_back({ count_, id, firstPart, true });
    count_ += count;
}

RowIndex::Place RowIndex::AtAfterSearch(int row) const
{
    size_t found = lastFound_;
    if (found + 1 < runs_.size() && row >= EndOf(found) && row < EndOf(found + 1)) {
        lastFound_ = ++found; // the next run, as when the rows are read in order
    } else {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), row, [](int wanted, const Run& run) { return wanted < run.firstRow; });
        lastFound_ = static_cast<size_t>(after - runs_.begin()) - 1;
    }
    return InRun(lastFound_, row);
}

void RowIndex::Clear()
{
    std::vector<Run>().swap(runs_);
    count_ = 0;
    lastFound_ = 0;
}
