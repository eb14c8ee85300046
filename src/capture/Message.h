#pragma once

#include <cstdint>
#include <span>

#include "decode/MessageKind.h"
#include "midi/InputEntry.h"

// Whether a message came from a device or was sent to one.
enum class Direction : uint8_t { Received, Sent };

// One message as the program keeps it: its device (an interned name), its
// time, its direction and its bytes (a SysEx whole from its F0, and how it
// stands), or a loss with its cause and the time it was seen.
struct Message {
    MessageKind kind = MessageKind::Channel;
    Direction direction = Direction::Received;
    SysExEnd end = SysExEnd::Ended;    // a SysEx: how it stands (every other message is whole)
    LossCause cause = LossCause::None; // a loss: why
    int32_t when = 0;                  // milliseconds of the program's clock
    uint32_t device = 0;
    // A SysEx's bytes begin with its F0, unless its start was cleared away
    // while it arrived; a loss has none.
    std::span<const uint8_t> bytes;

    bool IsSysEx() const { return kind == MessageKind::SysEx; }
    // A SysEx with its start and its F7.
    bool Complete() const { return !IsSysEx() || (end == SysExEnd::Ended && HasStart()); }
    bool HasStart() const { return !bytes.empty() && (!IsSysEx() || bytes.front() == 0xF0); }
};

// What hears the messages a capture takes: each message once, as it begins,
// numbered from 0 since the last Clear in the order messages begin; a SysEx
// with its first bytes, then the rest as it arrives.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Take(int id, const Message& message) = 0;
    // More bytes of SysEx `id`, and how it stands now (an end may bring none).
    virtual void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end) = 0;
    // Everything taken so far goes.
    virtual void Clear() = 0;
    // The end of a burst (a display tick): what was taken may be shown, or written, now.
    virtual void Flush() { }
};
