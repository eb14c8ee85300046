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
    if (firstPart == 0)
        beginnings_.push_back({ id, static_cast<uint32_t>(runs_.size()) });
    runs_.push_back({ count_, id, firstPart, true });
    count_ += count;
}

std::optional<int> RowIndex::FirstRowOf(int id) const
{
    const auto inRun = [&](size_t run) -> std::optional<int> {
        const Run& found = runs_[run];
        if (found.parts)
            return found.message == id && found.part == 0 ? std::optional<int>(found.firstRow) : std::nullopt;
        if (id >= found.message && id < found.message + (EndOf(run) - found.firstRow))
            return found.firstRow + (id - found.message);
        return std::nullopt;
    };
    const auto after = std::upper_bound(beginnings_.begin(), beginnings_.end(), id,
        [](int wanted, const Beginning& beginning) { return wanted < beginning.message; });
    if (after != beginnings_.begin()) {
        if (const auto row = inRun(std::prev(after)->run))
            return row;
    }
    // A SysEx whose first bytes came after messages that began later.
    for (const Beginning& beginning : beginnings_) {
        if (const auto row = inRun(beginning.run))
            return row;
    }
    return std::nullopt;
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
    std::vector<Beginning>().swap(beginnings_);
    count_ = 0;
    lastFound_ = 0;
}
