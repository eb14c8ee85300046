#include "files/Crc32cInstruction.h"

std::optional<uint32_t> Crc32cWithInstruction(std::span<const uint8_t>, uint32_t)
{
    return std::nullopt;
}
