#pragma once

#include <cstdint>
#include <span>

// CRC-32C (Castagnoli), as iSCSI, ext4 and LevelDB use it: reflected,
// initial value and final XOR 0xFFFFFFFF; `crc` carries on from the
// checksum of earlier bytes. The processor's own instruction where it has
// one (Crc32cInstruction), a table elsewhere.
uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc = 0);
