#include "capture/MessageLog.h"

#include <algorithm>
#include <cstring>

namespace {

// An open buffer this large is let go once its SysEx ends, not kept for the next.
constexpr size_t kKeptOpenBytes = size_t { 64 } << 10;

} // namespace

MessageLog::Long& MessageLog::LongOf(Record& record)
{
    uint32_t index = 0;
    std::memcpy(&index, record.bytes.data(), sizeof index);
    return long_[index];
}

int MessageLog::Add(const Message& message)
{
    const int id = Count();
    Record record {};
    record.when = message.when;
    record.packed = (message.device & kDeviceMask) | static_cast<uint32_t>(message.kind) << kKindShift
        | (message.direction == Direction::Sent ? kSent : 0);
    const bool isLong = message.IsSysEx() || message.bytes.size() > record.bytes.size();
    if (message.kind == MessageKind::Loss) {
        record.packed |= static_cast<uint32_t>(message.cause) << kDetailShift;
    } else if (!isLong) {
        std::copy(message.bytes.begin(), message.bytes.end(), record.bytes.begin());
        record.packed |= static_cast<uint32_t>(message.bytes.size()) << kDetailShift;
    } else {
        Long bytes;
        bytes.size = static_cast<uint32_t>(message.bytes.size());
        if (message.IsSysEx() && message.end == SysExEnd::Arriving) {
            if (freeOpen_.empty()) {
                freeOpen_.push_back(static_cast<int32_t>(open_.size()));
                open_.emplace_back();
            }
            bytes.open = freeOpen_.back();
            freeOpen_.pop_back();
            open_[static_cast<size_t>(bytes.open)].assign(message.bytes.begin(), message.bytes.end());
        } else {
            bytes.place = arena_.Add(message.bytes, id);
        }
        const auto index = static_cast<uint32_t>(long_.size());
        long_.push_back(bytes);
        std::memcpy(record.bytes.data(), &index, sizeof index);
        record.packed |= kLong | (message.IsSysEx() ? static_cast<uint32_t>(message.end) << kDetailShift : 0);
    }
    NoteStart(message, id);
    if (id % kRecordBlock == 0)
        longsAtBlock_.push_back(static_cast<uint32_t>(long_.size()));
    if (message.IsSysEx() && message.end == SysExEnd::Arriving)
        arriving_.push_back(id);
    records_.push_back(record);
    return id;
}

void MessageLog::Grow(int id, std::span<const uint8_t> bytes, SysExEnd end)
{
    Record& record = records_[static_cast<size_t>(id)];
    if (!(record.packed & kLong))
        return; // only a SysEx grows
    Long& kept = LongOf(record);
    if (kept.open < 0)
        return; // it has ended already
    std::vector<uint8_t>& buffer = open_[static_cast<size_t>(kept.open)];
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    kept.size = static_cast<uint32_t>(buffer.size());
    if (end != SysExEnd::Arriving) {
        kept.place = arena_.Add(buffer, id);
        if (buffer.capacity() > kKeptOpenBytes)
            std::vector<uint8_t>().swap(buffer);
        buffer.clear();
        freeOpen_.push_back(kept.open);
        kept.open = -1;
        std::erase(arriving_, id);
    }
    record.packed = (record.packed & ~(7U << kDetailShift)) | static_cast<uint32_t>(end) << kDetailShift;
}

void MessageLog::Attach(std::shared_ptr<const MessageArchive> archive)
{
    Clear();
    archived_ = archive ? archive->Count() : 0;
    archive_ = std::move(archive);
    records_.StartAt(static_cast<size_t>(archived_));
}

void MessageLog::Release(int upTo, std::shared_ptr<const MessageArchive> archive)
{
    upTo = std::min({ upTo, FirstArriving(), archive ? archive->Count() : 0 });
    if (upTo <= archived_)
        return;
    archive_ = std::move(archive);
    archived_ = upTo;
    records_.ReleaseBefore(static_cast<size_t>(upTo));
    const auto block = static_cast<size_t>(upTo / kRecordBlock);
    if (block < longsAtBlock_.size())
        long_.ReleaseBefore(longsAtBlock_[block]);
    arena_.ReleaseBefore(upTo);
}

int MessageLog::FirstArriving() const
{
    return arriving_.empty() ? Count() : arriving_.front();
}

void MessageLog::Clear()
{
    archive_.reset();
    archived_ = 0;
    longsAtBlock_.clear();
    arriving_.clear();
    records_.clear();
    long_.clear();
    arena_.Clear();
    open_.clear();
    freeOpen_.clear();
    last_.assign(1, -1);
    checkpoints_.clear();
}

std::optional<int> MessageLog::Previous(int id, std::optional<uint32_t> device) const
{
    if (id <= archived_)
        return archive_ ? archive_->Previous(id, device) : std::nullopt;
    const int blockStart = id / kBlockMessages * kBlockMessages;
    for (int k = id - 1; k >= blockStart; --k) {
        if (Kind(k) != MessageKind::Loss && (!device || Device(k) == *device))
            return k;
    }
    const auto block = static_cast<size_t>(id / kBlockMessages);
    if (block >= checkpoints_.size())
        return std::nullopt;
    const std::vector<int>& checkpoint = checkpoints_[block];
    const size_t slot = device ? *device + 1 : 0;
    if (slot >= checkpoint.size() || checkpoint[slot] < 0)
        return std::nullopt;
    return checkpoint[slot];
}
