#pragma once

#include <cstdint>
#include <optional>

#include "capture/Message.h"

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
    // The last message before `id` of `device` (of any device when none);
    // losses are no messages here.
    virtual std::optional<int> Previous(int id, std::optional<uint32_t> device) const = 0;
};
