#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Which message each row of the list shows: a message a row, but a SysEx a
// row a byte (its F0, each data byte, its F7). Kept as runs (rows that show
// messages one after another, or bytes of one SysEx one after another), so
// that a row costs nothing while the runs go on: a run begins only where a
// SysEx begins, goes on after other rows came between its bytes, or ends.
class RowIndex {
public:
    struct Place {
        int message = -1;
        int part = 0;       // the byte of a SysEx the row shows
        bool isPart = false; // a row of a SysEx's bytes
    };

    int Count() const { return count_; }
    // A row for message `id`, whole.
    void AddMessage(int id)
    {
        if (!runs_.empty()) {
            const Run& last = runs_.back();
            if (!last.parts && last.message + (count_ - last.firstRow) == id) {
                ++count_;
                return;
            }
        }
        beginnings_.push_back({ id, static_cast<uint32_t>(runs_.size()) });
        runs_.push_back({ count_, id, 0, false });
        ++count_;
    }
    // `count` rows for bytes `firstPart` onwards of SysEx `id`.
    void AddParts(int id, int firstPart, int count);
    // Rows `from` to `to` (not included), a stretch at a time: `visit(firstRow,
    // count, first)`, where the stretch's rows show messages `first.message`
    // onwards, a row each, or bytes `first.part` onwards of SysEx
    // `first.message`.
    template <class Visit>
    void ForEachStretch(int from, int to, Visit&& visit) const
    {
        if (from >= to)
            return;
        At(from); // finds the run of the first
        for (size_t run = lastFound_; from < to && run < runs_.size(); ++run) {
            const int end = std::min(to, EndOf(run));
            if (end > from)
                visit(from, end - from, InRun(run, from));
            from = end;
        }
    }

    // Each run in order: `visit(firstRow, message, part, parts)`.
    template <class Visit>
    void ForEachRun(Visit&& visit) const
    {
        for (const Run& run : runs_)
            visit(run.firstRow, run.message, run.part, run.parts);
    }
    // A run of `count` rows that show messages `firstId` onwards, a row each.
    void AddMessages(int firstId, int count)
    {
        if (count <= 0)
            return;
        AddMessage(firstId); // a run of its own, or the last one goes on
        count_ += count - 1;
    }

    // The row that shows message `id` first (its only row, or the row of its
    // first byte); none while it has none.
    std::optional<int> FirstRowOf(int id) const;

    Place At(int row) const
    {
        // Rows are mostly asked for in the run of the last one asked for.
        if (lastFound_ < runs_.size() && row >= runs_[lastFound_].firstRow && row < EndOf(lastFound_))
            return InRun(lastFound_, row);
        return AtAfterSearch(row);
    }
    void Clear();

private:
    struct Run {
        int firstRow;
        int message; // its first
        int part;    // its first
        bool parts;
    };
    int EndOf(size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].firstRow : count_; }
    Place InRun(size_t run, int row) const
    {
        const Run& found = runs_[run];
        const int offset = row - found.firstRow;
        if (found.parts)
            return { found.message, found.part + offset, true };
        return { found.message + offset, 0, false };
    }
    Place AtAfterSearch(int row) const;

    // The runs that begin messages (a run of whole messages, or a SysEx's
    // first bytes), by the first message they begin: in the order messages
    // begin, but for a SysEx whose first bytes came after it began.
    struct Beginning {
        int message;
        uint32_t run;
    };
    std::vector<Beginning> beginnings_;
    std::vector<Run> runs_;
    int count_ = 0;
    mutable size_t lastFound_ = 0; // rows are mostly asked for near the last one
};
