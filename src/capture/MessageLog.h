#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "capture/BlockVector.h"
#include "capture/ByteArena.h"
#include "capture/Message.h"
#include "capture/MessageArchive.h"

// Every message of a capture, numbered in the order they began: 12 bytes a
// message, its bytes in place up to four, a longer one's (a SysEx) kept once
// in a byte arena, in a buffer of its own while it still arrives. The last
// message of each device before any message is found in a bounded number of
// steps however far back it is.
class MessageLog {
public:
    static constexpr int kBlockMessages = 1 << 16;

    int Count() const { return static_cast<int>(records_.size()); }
    // Messages 0 .. archive.Count() - 1 are read from `archive` (a capture
    // opened from a file); any kept from now on follow them.
    void Attach(std::shared_ptr<const MessageArchive> archive);
    // Lets go of the messages before `upTo`, which `archive` holds (the
    // capture file being written): they are read back from it from now on.
    // None of them may still be arriving.
    void Release(int upTo, std::shared_ptr<const MessageArchive> archive);
    // Messages before this one are read back from an archive.
    int Archived() const { return archived_; }
    // The first SysEx still arriving, or Count() when none is.
    int FirstArriving() const;
    // Keeps a message; returns its number. A SysEx's first bytes, still arriving or not.
    int Add(const Message& message);
    // More bytes of SysEx `id`, and how it stands now.
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end);
    void Clear();

    // The message; its bytes are good until the next Add or Grow.
    Message At(int id) const
    {
        if (id < archived_)
            return archive_->At(id);
        const Record& record = records_[static_cast<size_t>(id)];
        Message message;
        message.kind = static_cast<MessageKind>(record.packed >> kKindShift & 7);
        message.direction = (record.packed & kSent) ? Direction::Sent : Direction::Received;
        message.when = record.when;
        message.device = record.packed & kDeviceMask;
        if (message.kind == MessageKind::Loss)
            message.cause = static_cast<LossCause>(Detail(record));
        else if (message.IsSysEx())
            message.end = static_cast<SysExEnd>(Detail(record));
        message.bytes = BytesOf(record, message.kind);
        return message;
    }
    // Messages `from` to `to` (not included) in order: `visit(id, message)`,
    // quicker than At for each; a message's bytes are good during its visit.
    template <class Visit>
    void ForEach(int from, int to, Visit&& visit) const
    {
        if (from < archived_) {
            const int end = std::min(to, archived_);
            ForEachArchived(*archive_, from, end, visit);
            from = end;
        }
        for (int id = from; id < to; ++id)
            visit(id, At(id));
    }
    int32_t When(int id) const { return id < archived_ ? archive_->At(id).when : records_[static_cast<size_t>(id)].when; }
    uint32_t Device(int id) const { return id < archived_ ? archive_->At(id).device : records_[static_cast<size_t>(id)].packed & kDeviceMask; }
    MessageKind Kind(int id) const
    {
        return id < archived_ ? archive_->At(id).kind : static_cast<MessageKind>(records_[static_cast<size_t>(id)].packed >> kKindShift & 7);
    }

    // The last message before `id` of `device` (of any device when none);
    // losses are no messages here.
    std::optional<int> Previous(int id, std::optional<uint32_t> device = std::nullopt) const;

private:
    static constexpr uint32_t kDeviceMask = (1U << 24) - 1;
    static constexpr int kKindShift = 24;
    static constexpr uint32_t kSent = 1U << 27;
    static constexpr uint32_t kLong = 1U << 28;
    static constexpr int kDetailShift = 29; // in-place byte count, SysEx end or loss cause

    struct Record {
        int32_t when;
        uint32_t packed; // device, kind, direction, whether long, detail
        std::array<uint8_t, 4> bytes; // in place, or a long message's index in long_
    };
    static_assert(sizeof(Record) == 12);
    struct Long {
        uint64_t place = 0; // in the arena
        uint32_t size = 0;
        int32_t open = -1;  // its buffer in open_ while it arrives
    };

    static uint32_t Detail(const Record& record) { return record.packed >> kDetailShift; }
    Long& LongOf(Record& record);
    const Long& LongOf(const Record& record) const
    {
        uint32_t index = 0;
        std::memcpy(&index, record.bytes.data(), sizeof index);
        return long_[index];
    }
    std::span<const uint8_t> BytesOf(const Record& record, MessageKind kind) const
    {
        if (!(record.packed & kLong))
            return { record.bytes.data(), kind == MessageKind::Loss ? 0 : Detail(record) };
        const Long& bytes = LongOf(record);
        if (bytes.open >= 0)
            return open_[static_cast<size_t>(bytes.open)];
        return arena_.At(bytes.place, bytes.size);
    }
    void NoteStart(const Message& message, int id)
    {
        if (id % kBlockMessages == 0)
            checkpoints_.push_back(last_);
        if (message.kind == MessageKind::Loss)
            return;
        if (message.device + 1 >= last_.size())
            last_.resize(message.device + 2, -1);
        last_[0] = id;
        last_[message.device + 1] = id;
    }

    static constexpr int kRecordBlock = 4096;
    BlockVector<Record, kRecordBlock> records_; // small blocks: a capture of one long SysEx pays little for them
    BlockVector<Long, 1024> long_;
    ByteArena arena_;
    std::vector<std::vector<uint8_t>> open_;
    std::vector<int32_t> freeOpen_;
    std::shared_ptr<const MessageArchive> archive_;
    int archived_ = 0; // messages before this one are the archive's
    std::vector<uint32_t> longsAtBlock_; // long_'s size where each block of records begins
    std::vector<int> arriving_;          // SysEx messages still arriving, in order
    std::vector<int> last_ { -1 };              // [0]: any device; [d + 1]: device d
    std::vector<std::vector<int>> checkpoints_; // last_ as it was where each block of messages starts
};
