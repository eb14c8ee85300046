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

RowIndex::Place RowIndex::At(int row) const
{
    size_t found = lastFound_;
    const auto endOf = [this](size_t run) { return run + 1 < runs_.size() ? runs_[run + 1].firstRow : count_; };
    if (found + 1 < runs_.size() && row >= endOf(found) && row < endOf(found + 1))
        lastFound_ = ++found; // the next run, as when the rows are read in order
    if (found >= runs_.size() || row < runs_[found].firstRow || row >= endOf(found)) {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), row, [](int wanted, const Run& run) { return wanted < run.firstRow; });
        found = static_cast<size_t>(after - runs_.begin()) - 1;
        lastFound_ = found;
    }
    const Run& run = runs_[found];
    const int offset = row - run.firstRow;
    if (run.parts)
        return { run.message, run.part + offset, true };
    return { run.message + offset, 0, false };
}

void RowIndex::Clear()
{
    std::vector<Run>().swap(runs_);
    count_ = 0;
    lastFound_ = 0;
}
