#include "files/CaptureBlocks.h"

#include <algorithm>
#include <cstring>

#include "files/Crc32c.h"

namespace CF = CaptureFormat;

namespace CaptureBlocks {

std::vector<uint8_t> EncodeHeader(const CF::Header& header)
{
    std::vector<uint8_t> out(CF::kMagic.begin(), CF::kMagic.end());
    CF::Put<uint32_t>(out, CF::kVersion);
    CF::Put<uint32_t>(out, CF::kHeaderSize);
    CF::Put<int64_t>(out, header.startedMs);
    CF::Put<int32_t>(out, header.clockAtStart);
    CF::Put<int32_t>(out, header.utcOffsetMinutes);
    out.resize(CF::kHeaderChecksumAt, 0);
    CF::Put<uint32_t>(out, Crc32c(out));
    return out;
}

void AppendBlock(std::vector<uint8_t>& out, CF::BlockType type, uint32_t number, std::span<const uint8_t> payload)
{
    const size_t padded = CF::Padded(payload.size());
    static constexpr std::array<uint8_t, CF::kAlignment> kZeros {};
    const uint32_t payloadChecksum = Crc32c(std::span(kZeros.data(), padded - payload.size()), Crc32c(payload));
    const size_t at = out.size();
    // One allocation a block, not one a field; and blocks appended one after
    // another to the same bytes grow them as a vector grows, not a block at a time.
    const size_t needed = at + CF::kBlockHeaderSize + padded;
    if (out.capacity() < needed)
        out.reserve(std::max(needed, out.capacity() * 2));
    out.insert(out.end(), CF::kBlockMagic.begin(), CF::kBlockMagic.end());
    CF::Put<uint8_t>(out, static_cast<uint8_t>(type));
    out.insert(out.end(), 3, 0);
    CF::Put<uint32_t>(out, static_cast<uint32_t>(padded));
    CF::Put<uint32_t>(out, payloadChecksum);
    CF::Put<uint32_t>(out, number);
    CF::Put<uint32_t>(out, Crc32c(std::span(out.data() + at, CF::kBlockHeaderChecksumAt)));
    out.insert(out.end(), payload.begin(), payload.end());
    out.resize(out.size() + padded - payload.size(), 0);
}

std::vector<uint8_t> DevicePayload(uint32_t device, const DeviceIdentity& identity)
{
    const QByteArray utf8 = identity.name.toUtf8();
    std::vector<uint8_t> out;
    CF::Put<uint32_t>(out, device);
    CF::Put<uint32_t>(out, static_cast<uint32_t>(utf8.size()));
    out.insert(out.end(), utf8.begin(), utf8.end());
    CF::Put<uint32_t>(out, static_cast<uint32_t>(std::max(identity.occurrence, 1)));
    CF::Put<uint32_t>(out, identity.output ? CF::kDeviceIsOutput : 0);
    return out;
}

std::optional<NamedDevice> ReadDevicePayload(std::span<const uint8_t> payload)
{
    if (payload.size() < 8 || CF::Get<uint32_t>(payload.data() + 4) > payload.size() - 8)
        return std::nullopt;
    const uint32_t size = CF::Get<uint32_t>(payload.data() + 4);
    NamedDevice named;
    named.number = CF::Get<uint32_t>(payload.data());
    named.identity.name = QString::fromUtf8(reinterpret_cast<const char*>(payload.data() + 8), size);
    // Files written before the occurrence was have the payload's zero padding there, or nothing.
    const size_t occurrenceAt = size_t { 8 } + size;
    const uint32_t occurrence = payload.size() >= occurrenceAt + 4 ? CF::Get<uint32_t>(payload.data() + occurrenceAt) : 0;
    named.identity.occurrence = static_cast<int>(std::min<uint32_t>(occurrence, 0xFFFF));
    named.identity.output = payload.size() >= occurrenceAt + 8 && (CF::Get<uint32_t>(payload.data() + occurrenceAt + 4) & CF::kDeviceIsOutput) != 0;
    return named;
}

std::vector<uint8_t> EndPayload(const End& end)
{
    std::vector<uint8_t> out;
    CF::Put<uint64_t>(out, end.messages);
    CF::Put<uint64_t>(out, end.rows);
    CF::Put<int32_t>(out, end.lastWhen);
    CF::Put<uint32_t>(out, end.flags);
    CF::Put<int64_t>(out, end.endedMs);
    return out;
}

std::vector<uint8_t> PausePayload(const Pause& pause)
{
    std::vector<uint8_t> out;
    CF::Put<int64_t>(out, pause.startedMs);
    CF::Put<int32_t>(out, pause.clockAtStart);
    CF::Put<int32_t>(out, pause.lengthMs);
    CF::Put<uint64_t>(out, pause.nextMessage);
    return out;
}

} // namespace CaptureBlocks

MessagesBlock::MessagesBlock(uint64_t firstMessage, uint64_t firstRow, std::vector<std::pair<uint32_t, uint64_t>> lastOfDevice)
    : firstMessage_(firstMessage)
    , firstRow_(firstRow)
    , lastOfDevice_(std::move(lastOfDevice))
{
}

void MessagesBlock::Reserve(size_t messages, size_t bytes)
{
    // A room grows, and is cleared, only where it was smaller.
    if (records_.size() < messages * CF::kMessageRecordSize)
        records_.resize(messages * CF::kMessageRecordSize);
    bytes_.reserve(bytes);
}

uint32_t MessagesBlock::KeepBytes(std::span<const uint8_t> bytes)
{
    const auto at = static_cast<uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return at;
}

void MessagesBlock::GrowRoom()
{
    records_.resize(std::max<size_t>(records_.size() * 2, 256 * CF::kMessageRecordSize));
}

void MessagesBlock::TakeOther(int id, const Message& message, uint8_t* record)
{
    if (message.kind == MessageKind::Loss)
        record[7] = static_cast<uint8_t>(message.cause);
    else if (message.IsSysEx())
        record[7] = static_cast<uint8_t>(message.end);
    if (message.bytes.size() > CF::kInPlaceBytes)
        CF::PutAt<uint32_t>(record + 12, KeepBytes(message.bytes));
    else if (!message.bytes.empty()) // a loss has none
        std::memcpy(record + 12, message.bytes.data(), message.bytes.size());
    if (message.IsSysEx())
        rows_.AddParts(id, 0, static_cast<int>(message.bytes.size()));
    else
        rows_.AddMessage(id);
}

void MessagesBlock::Grow(int id, size_t before, std::span<const uint8_t> bytes, SysExEnd end)
{
    // A piece a record, at most as large as a record can say.
    size_t done = 0;
    do {
        const size_t size = std::min<size_t>(bytes.size() - done, CF::kLargestPiece);
        const bool last = done + size == bytes.size();
        std::array<uint8_t, CF::kPieceRecordSize> piece {};
        CF::PutAt<uint64_t>(piece.data(), static_cast<uint64_t>(id));
        CF::PutAt<uint32_t>(piece.data() + 8, KeepBytes(bytes.subspan(done, size)));
        CF::PutAt<uint32_t>(piece.data() + 12, static_cast<uint32_t>(size) | static_cast<uint32_t>(last ? end : SysExEnd::Arriving) << 24);
        pieces_.insert(pieces_.end(), piece.begin(), piece.end());
        done += size;
    } while (done < bytes.size());
    rows_.AddParts(id, static_cast<int>(before), static_cast<int>(bytes.size()));
}

std::vector<uint8_t> MessagesBlock::Payload() const
{
    std::vector<std::array<uint8_t, CF::kRunRecordSize>> runs;
    rows_.ForEachRun([&](int firstRow, int message, int part, bool parts) {
        std::array<uint8_t, CF::kRunRecordSize> run {};
        CF::PutAt<uint32_t>(run.data(), static_cast<uint32_t>(firstRow));
        CF::PutAt<uint32_t>(run.data() + 4, static_cast<uint32_t>(part));
        CF::PutAt<uint64_t>(run.data() + 8, static_cast<uint64_t>(message));
        run[16] = parts ? 1 : 0;
        runs.push_back(run);
    });
    std::vector<uint8_t> out;
    out.reserve(CF::kMessagesFixedSize + filled_ + pieces_.size() + runs.size() * CF::kRunRecordSize
        + lastOfDevice_.size() * CF::kDeviceEntrySize + bytes_.size()); // one allocation, not one a field
    CF::Put<uint64_t>(out, firstMessage_);
    CF::Put<uint32_t>(out, static_cast<uint32_t>(MessageCount()));
    CF::Put<uint32_t>(out, static_cast<uint32_t>(pieces_.size() / CF::kPieceRecordSize));
    CF::Put<uint32_t>(out, static_cast<uint32_t>(runs.size()));
    CF::Put<uint32_t>(out, static_cast<uint32_t>(bytes_.size()));
    CF::Put<uint64_t>(out, firstRow_);
    CF::Put<uint32_t>(out, static_cast<uint32_t>(RowCount()));
    CF::Put<uint32_t>(out, static_cast<uint32_t>(lastOfDevice_.size()));
    out.insert(out.end(), records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(filled_));
    out.insert(out.end(), pieces_.begin(), pieces_.end());
    for (const auto& run : runs)
        out.insert(out.end(), run.begin(), run.end());
    for (const auto& [device, last] : lastOfDevice_) {
        CF::Put<uint32_t>(out, device);
        CF::Put<uint32_t>(out, 0);
        CF::Put<uint64_t>(out, last);
    }
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    return out;
}
