#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The CRC-32C step by the processor's own instruction, on the raw register
// (no initial or final XOR); none where the processor has none. One source
// file per kind of processor (Crc32cInstruction_<kind>.cpp).
std::optional<uint32_t> Crc32cWithInstruction(std::span<const uint8_t> bytes, uint32_t crc);
