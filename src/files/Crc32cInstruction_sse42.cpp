// x86-64: SSE 4.2's crc32 instruction, eight bytes at a time, where the
// processor has it.

#include "files/Crc32cInstruction.h"

#include <cstring>
#include <nmmintrin.h>

namespace {

__attribute__((target("sse4.2"))) uint32_t WithSse42(std::span<const uint8_t> bytes, uint32_t crc)
{
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    uint64_t wide = crc;
    for (; left >= 8; left -= 8, at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, at, 8);
        wide = _mm_crc32_u64(wide, word);
    }
    auto narrow = static_cast<uint32_t>(wide);
    for (; left > 0; --left, ++at)
        narrow = _mm_crc32_u8(narrow, *at);
    return narrow;
}

} // namespace

std::optional<uint32_t> Crc32cWithInstruction(std::span<const uint8_t> bytes, uint32_t crc)
{
    static const bool has = __builtin_cpu_supports("sse4.2");
    if (!has)
        return std::nullopt;
    return WithSse42(bytes, crc);
}
