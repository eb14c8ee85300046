#include "files/Crc32c.h"

#include <array>

#include "files/Crc32cInstruction.h"

namespace {

constexpr uint32_t kPolynomial = 0x82F63B78; // 0x1EDC6F41 reflected

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
        table[byte] = crc;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc)
{
    crc = ~crc;
    if (const std::optional<uint32_t> fast = Crc32cWithInstruction(bytes, crc))
        return ~*fast;
    for (const uint8_t byte : bytes)
        crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
