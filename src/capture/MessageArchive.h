#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "capture/Message.h"

// Messages read from an archive a batch at a time: the messages, and the
// bytes of those short enough to be kept here (every message but a SysEx).
// Nothing is made until it is read into it, so a batch costs nothing to have.
class MessageBatch {
public:
    static constexpr int kSize = 256;
    static constexpr size_t kShortBytes = 4;

    // Makes place `k` a message, to be filled in.
    Message& Make(int k) { return *new (&slots_[static_cast<size_t>(k)]) Message; }
    // Where place `k` keeps short bytes.
    uint8_t* ShortBytes(int k) { return shortBytes_[static_cast<size_t>(k)].data(); }
    // Puts `message` in place `k`; its bytes are copied in when they are short.
    void Put(int k, const Message& message)
    {
        Message& put = Make(k) = message;
        if (message.bytes.size() <= kShortBytes) {
            std::copy(message.bytes.begin(), message.bytes.end(), ShortBytes(k));
            put.bytes = { ShortBytes(k), message.bytes.size() };
        }
    }
    const Message& operator[](int k) const { return *std::launder(reinterpret_cast<const Message*>(&slots_[static_cast<size_t>(k)])); }

private:
    struct alignas(Message) Slot {
        std::byte bytes[sizeof(Message)];
    };
    std::array<Slot, kSize> slots_;
    std::array<std::array<uint8_t, kShortBytes>, kSize> shortBytes_;
};

// Messages kept outside the program's memory (a capture file, read back as
// it is asked for), numbered as the capture numbers them: the messages a
// MessageLog no longer holds itself, or every one of a capture opened from
// a file.
class MessageArchive {
public:
    virtual ~MessageArchive() = default;
    // The messages it holds: 0 .. Count() - 1.
    virtual int Count() const = 0;
    // A message; its bytes are good until the next call.
    virtual Message At(int id) const = 0;
    // Reads messages `from` onwards into `batch`, up to `to` (not included)
    // and no more than a batch; returns how many (none when there are none).
    // A message whose bytes stay outside the batch (a SysEx) ends it: they
    // are good until the next call.
    virtual int Read(int from, int to, MessageBatch& batch) const = 0;
    // The last message before `id` of `device` (of any device when none);
    // losses are no messages here.
    virtual std::optional<int> Previous(int id, std::optional<uint32_t> device) const = 0;
};

// Messages `from` to `to` (not included) of `archive`, in order: `visit(id,
// message)`. A message's bytes are good during its visit, unless the visit
// reads other messages of the archive.
template <class Visit>
void ForEachArchived(const MessageArchive& archive, int from, int to, Visit&& visit)
{
    MessageBatch batch;
    while (from < to) {
        const int read = archive.Read(from, to, batch);
        if (read <= 0)
            return;
        for (int k = 0; k < read; ++k)
            visit(from + k, batch[k]);
        from += read;
    }
}
