#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "capture/CaptureClock.h"

// The layout of a capture file (docs/capture-format.md): a 64-byte header,
// then blocks of a 24-byte header and a payload padded to 8 bytes. All
// numbers little-endian; checksums CRC-32C.
namespace CaptureFormat {

inline constexpr std::array<uint8_t, 8> kMagic { 0x89, 'K', 'C', 'A', 'P', '\r', '\n', 0x1A };
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 64;
inline constexpr size_t kHeaderChecksumAt = 60;

inline constexpr std::array<uint8_t, 4> kBlockMagic { 'K', 'C', 'H', 'K' };
inline constexpr size_t kBlockHeaderSize = 24;
inline constexpr size_t kBlockHeaderChecksumAt = 20;
inline constexpr size_t kAlignment = 8;

enum class BlockType : uint8_t { Device = 'D', Messages = 'M', Pause = 'P', End = 'E' };

// A messages block: its fixed part, then its records, pieces, runs, device table and bytes.
inline constexpr size_t kMessagesFixedSize = 40;
inline constexpr size_t kMessageRecordSize = 16;
inline constexpr size_t kPieceRecordSize = 16;
inline constexpr size_t kRunRecordSize = 24;
inline constexpr size_t kDeviceEntrySize = 16;
inline constexpr size_t kEndSize = 32;
inline constexpr size_t kPauseSize = 24;

// A message record's kind byte: the kind in the low 7 bits, bit 7 for a message sent.
inline constexpr uint8_t kSentBit = 0x80;
// A device block's flags: the device is an output the program sent to.
inline constexpr uint32_t kDeviceIsOutput = 1;
// Bytes of a message kept in its record rather than in the bytes area.
inline constexpr uint32_t kInPlaceBytes = 4;
// A piece record's size field is 24 bits: a larger piece is split.
inline constexpr uint32_t kLargestPiece = (1U << 24) - 1;

// The file's first bytes: when the capture started.
using Header = CaptureClock;

inline size_t Padded(size_t size)
{
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

// Little-endian numbers into and out of bytes: copied as they are where the
// machine is little-endian, else a byte at a time.
template <class Number>
void PutAt(uint8_t* at, Number value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof(Number));
    } else {
        for (size_t i = 0; i < sizeof(Number); ++i)
            at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
}
template <class Number>
void Put(std::vector<uint8_t>& out, Number value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(Number));
    PutAt(out.data() + at, value);
}
template <class Number>
Number Get(const uint8_t* at)
{
    if constexpr (std::endian::native == std::endian::little) {
        Number value;
        std::memcpy(&value, at, sizeof(Number));
        return value;
    } else {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(Number); ++i)
            value |= uint64_t { at[i] } << (8 * i);
        return static_cast<Number>(value);
    }
}

} // namespace CaptureFormat
