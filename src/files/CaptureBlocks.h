#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "capture/DeviceIdentity.h"
#include "capture/Message.h"
#include "capture/RowIndex.h"
#include "files/CaptureFormat.h"

// The bytes of a capture file as the writer makes them (docs/capture-format.md).
namespace CaptureBlocks {

std::vector<uint8_t> EncodeHeader(const CaptureFormat::Header& header);
// Appends a block: its header (with its number and both checksums) and its
// payload, padded to 8 bytes.
void AppendBlock(std::vector<uint8_t>& out, CaptureFormat::BlockType type, uint32_t number, std::span<const uint8_t> payload);

// A device's block: its number, its name, and which of the devices of that
// name it is.
std::vector<uint8_t> DevicePayload(uint32_t device, const DeviceIdentity& identity);
struct NamedDevice {
    uint32_t number = 0;
    DeviceIdentity identity; // occurrence 0: the file does not say (written before it did)
};
std::optional<NamedDevice> ReadDevicePayload(std::span<const uint8_t> payload);

struct End {
    uint64_t messages = 0;
    uint64_t rows = 0;
    int32_t lastWhen = 0;
    uint32_t flags = 0; // kClosedWhenFound: closed by a later start
    int64_t endedMs = 0;
};
inline constexpr uint32_t kClosedWhenFound = 1;
std::vector<uint8_t> EndPayload(const End& end);

struct Pause {
    int64_t startedMs = 0;
    int32_t clockAtStart = 0;
    int32_t lengthMs = 0;
    uint64_t nextMessage = 0;
};
std::vector<uint8_t> PausePayload(const Pause& pause);

} // namespace CaptureBlocks

// The messages of one block, gathered as the stage hands them on: their
// records, the pieces of SysEx messages still arriving, the rows they take
// (as the list shows them: a message a row, a SysEx a row a byte) and the
// bytes that do not fit in a record.
class MessagesBlock {
public:
    // `lastOfDevice` is, for each device that sent something before the
    // block, its last message before it.
    MessagesBlock(uint64_t firstMessage, uint64_t firstRow, std::vector<std::pair<uint32_t, uint64_t>> lastOfDevice);

    // Room for so many messages and bytes, so that a block as large as the
    // last one grows without copying itself.
    void Reserve(size_t messages, size_t bytes);
    // The room of the records, to be used again by a later block (UseRoom):
    // memory the tick's thread need not take from the allocator, nor clear, again.
    std::vector<uint8_t> TakeRoom()
    {
        filled_ = 0;
        return std::move(records_);
    }
    void UseRoom(std::vector<uint8_t>&& room)
    {
        records_ = std::move(room);
        filled_ = 0;
    }
    // This runs for every message on the tick's thread: a record written in
    // its room, every byte of it, and the row counted.
    void Take(int id, const Message& message)
    {
        if (filled_ + CaptureFormat::kMessageRecordSize > records_.size())
            GrowRoom();
        uint8_t* record = records_.data() + filled_;
        filled_ += CaptureFormat::kMessageRecordSize;
        CaptureFormat::PutAt<int32_t>(record, message.when);
        CaptureFormat::PutAt<uint16_t>(record + 4, static_cast<uint16_t>(message.device));
        record[6] = static_cast<uint8_t>(static_cast<uint8_t>(message.kind) | (message.direction == Direction::Sent ? CaptureFormat::kSentBit : 0));
        record[7] = 0;
        CaptureFormat::PutAt<uint32_t>(record + 8, static_cast<uint32_t>(message.bytes.size()));
        CaptureFormat::PutAt<uint32_t>(record + 12, 0);
        if (message.kind == MessageKind::Channel || message.kind == MessageKind::RealTime || message.kind == MessageKind::SystemCommon) {
            if (!message.bytes.empty() && message.bytes.size() <= CaptureFormat::kInPlaceBytes) {
                std::memcpy(record + 12, message.bytes.data(), message.bytes.size());
                rows_.AddMessage(id);
                return;
            }
        }
        TakeOther(id, message, record);
    }
    // More of SysEx `id`, whose bytes so far are `before`.
    void Grow(int id, size_t before, std::span<const uint8_t> bytes, SysExEnd end);

    bool Empty() const { return filled_ == 0 && pieces_.empty(); }
    size_t MessageCount() const { return filled_ / CaptureFormat::kMessageRecordSize; }
    size_t ByteCount() const { return bytes_.size(); }
    uint64_t FirstRow() const { return firstRow_; }
    uint64_t RowCount() const { return static_cast<uint64_t>(rows_.Count()); }
    uint64_t NextMessage() const { return firstMessage_ + MessageCount(); }
    std::vector<uint8_t> Payload() const;

private:
    uint32_t KeepBytes(std::span<const uint8_t> bytes);
    void GrowRoom();
    // The rest of a record begun by Take: a SysEx, a loss, stray bytes, bytes that do not fit in it.
    void TakeOther(int id, const Message& message, uint8_t* record);

    uint64_t firstMessage_;
    uint64_t firstRow_;
    std::vector<std::pair<uint32_t, uint64_t>> lastOfDevice_;
    std::vector<uint8_t> records_; // its room: records up to filled_, then room for more
    size_t filled_ = 0;
    std::vector<uint8_t> pieces_;
    std::vector<uint8_t> bytes_;
    RowIndex rows_; // its rows count from the block's first
};
