#pragma once

#include <cstddef>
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
        runs_.push_back({ count_, id, 0, false });
        ++count_;
    }
    // `count` rows for bytes `firstPart` onwards of SysEx `id`.
    void AddParts(int id, int firstPart, int count);
    Place At(int row) const;
    void Clear();

private:
    struct Run {
        int firstRow;
        int message; // its first
        int part;    // its first
        bool parts;
    };
    std::vector<Run> runs_;
    int count_ = 0;
    mutable size_t lastFound_ = 0; // rows are mostly asked for near the last one
};
