#pragma once

#include <cstddef>
#include <cstdint>

// Reads up to `size` bytes at `offset` of the file open on `descriptor`,
// whatever the descriptor's position, and says how many it read: fewer only
// where the file ends, or where the system says the reading failed. A
// capture file is read a block here and a block there, and a seek before
// each read cost as much again. The position is not to be relied on after it
// (POSIX leaves it, Windows moves it past what was read). One source file per
// platform (ReadAt_<platform>.cpp), free of Qt so that each can be checked on
// its own platform.
size_t ReadDescriptorAt(int descriptor, uint64_t offset, void* into, size_t size);
