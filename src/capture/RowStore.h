#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "capture/DataRow.h"

// The data list's rows in fixed blocks: appending never moves earlier rows,
// so its cost stays the same at ten rows or ten million, and memory grows by
// one block at a time instead of doubling.
class RowStore {
public:
    static constexpr size_t kBlockRows = 1 << 16;

    size_t size() const { return size_; }
    const DataRow& operator[](size_t row) const { return blocks_[row / kBlockRows][row % kBlockRows]; }

    void push_back(const DataRow& row)
    {
        if (size_ % kBlockRows == 0 && size_ / kBlockRows == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<DataRow[]>(kBlockRows));
        blocks_[size_ / kBlockRows][size_ % kBlockRows] = row;
        ++size_;
    }

    void clear()
    {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<DataRow[]>> blocks_;
    size_t size_ = 0;
};
