#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The bytes of long messages (SysEx), each kept whole in one place and
// never moved: small ones packed into shared blocks, large ones in a block
// of their own, so that a byte costs a byte. The shared blocks grow from
// small to kBlockBytes, so that a capture or a file with a few SysEx
// messages (most of those opened) does not take a megabyte for them.
class ByteArena {
public:
    static constexpr size_t kBlockBytes = size_t { 1 } << 20;
    static constexpr size_t kFirstBlockBytes = size_t { 16 } << 10;

    // Keeps `bytes` of message `owner`; returns where (a block and an offset in it).
    uint64_t Add(std::span<const uint8_t> bytes, int owner);
    // Lets go of the blocks that hold bytes of messages before `owner` alone.
    void ReleaseBefore(int owner);
    std::span<const uint8_t> At(uint64_t place, size_t size) const
    {
        return { blocks_[place >> 32].bytes.get() + (place & 0xFFFFFFFFU), size };
    }
    void Clear();

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        size_t used = 0;
        int lastOwner = -1;
    };
    std::vector<Block> blocks_;
    size_t open_ = SIZE_MAX; // the shared block being filled
    size_t nextShared_ = kFirstBlockBytes; // the size of the next shared block
};
