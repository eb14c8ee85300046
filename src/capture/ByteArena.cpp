#include "capture/ByteArena.h"

#include <algorithm>
#include <bit>
#include <cstring>

uint64_t ByteArena::Add(std::span<const uint8_t> bytes, int owner)
{
    // A message larger than a quarter block gets a block of its own: a
    // shared block wastes at most a quarter of itself at its end.
    const bool large = bytes.size() > kBlockBytes / 4;
    if (large || open_ == SIZE_MAX || blocks_[open_].size - blocks_[open_].used < bytes.size()) {
        Block block;
        if (large) {
            block.size = std::max<size_t>(bytes.size(), 1);
        } else {
            // Twice the last shared block, and room for this message.
            block.size = std::min(std::bit_ceil(std::max(nextShared_, bytes.size())), kBlockBytes);
            nextShared_ = std::min(block.size * 2, kBlockBytes);
        }
        block.bytes = std::make_unique_for_overwrite<uint8_t[]>(block.size);
        blocks_.push_back(std::move(block));
        if (!large)
            open_ = blocks_.size() - 1;
    }
    const size_t index = large ? blocks_.size() - 1 : open_;
    Block& block = blocks_[index];
    if (!bytes.empty())
        std::memcpy(block.bytes.get() + block.used, bytes.data(), bytes.size());
    const uint64_t place = uint64_t { index } << 32 | block.used;
    block.used += bytes.size();
    block.lastOwner = owner;
    return place;
}

void ByteArena::ReleaseBefore(int owner)
{
    for (size_t index = 0; index < blocks_.size(); ++index) {
        Block& block = blocks_[index];
        if (block.bytes && block.lastOwner < owner && index != open_)
            block.bytes.reset();
    }
}

void ByteArena::Clear()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    open_ = SIZE_MAX;
    nextShared_ = kFirstBlockBytes;
}
