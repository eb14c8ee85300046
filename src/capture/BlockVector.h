#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Items in fixed blocks: appending never moves earlier items (what points at
// one stays good), its cost stays the same at ten items or a hundred
// million, and memory grows a block at a time instead of doubling.
template <class Item, size_t kBlockItems = size_t { 1 } << 16>
class BlockVector {
public:
    size_t size() const { return size_; }
    const Item& operator[](size_t k) const { return blocks_[k / kBlockItems][k % kBlockItems]; }
    Item& operator[](size_t k) { return blocks_[k / kBlockItems][k % kBlockItems]; }

    void push_back(const Item& item)
    {
        if (size_ % kBlockItems == 0 && size_ / kBlockItems == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<Item[]>(kBlockItems));
        blocks_[size_ / kBlockItems][size_ % kBlockItems] = item;
        ++size_;
    }

    // Lets go of every whole block before item `k`: they are not read again.
    void ReleaseBefore(size_t k)
    {
        for (size_t block = 0; block < k / kBlockItems && block < blocks_.size(); ++block)
            blocks_[block].reset();
    }
    // An empty vector whose next item is item `k`: the items before it are held elsewhere.
    void StartAt(size_t k)
    {
        clear();
        blocks_.resize(k / kBlockItems);
        size_ = k / kBlockItems * kBlockItems;
        while (size_ < k)
            push_back(Item {});
    }

    void clear()
    {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<Item[]>> blocks_;
    size_t size_ = 0;
};
