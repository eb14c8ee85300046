#include "capture/StreamDecoder.h"

#include "decode/MessageNames.h"

StreamDecoder::Decoded StreamDecoder::Decode(const InputEntry& entry)
{
    when_ = entry.timestamp;
    ended_ = false;
    const bool sysEx = TakesAsSysEx(entry);
    parser_.Feed(entry.Sent(), *this);
    return { sysEx, ended_ };
}

bool StreamDecoder::TakesAsSysEx(const InputEntry& entry) const
{
    const uint8_t first = entry.Byte(0);
    return entry.size > 0 && (first == 0xF0 || (parser_.InSysEx() && !MessageNames::CutsSysExShort(first)));
}

void StreamDecoder::Lose(LossCause cause, int32_t when)
{
    when_ = when;
    parser_.Lose(*this);
    Message loss = Made(MessageKind::Loss, {});
    loss.cause = cause;
    stage_.Take(loss);
}

void StreamDecoder::Finish()
{
    parser_.Finish(*this);
}

Message StreamDecoder::Made(MessageKind kind, std::span<const uint8_t> bytes) const
{
    Message message;
    message.kind = kind;
    message.when = when_;
    message.device = device_;
    message.direction = direction_;
    message.bytes = bytes;
    return message;
}

void StreamDecoder::Whole(MessageKind kind, std::span<const uint8_t> bytes)
{
    stage_.Take(Made(kind, bytes));
}

void StreamDecoder::SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end)
{
    const bool going = sysEx_ >= 0 && sysExClears_ == stage_.Clears();
    if (going && !begins) {
        stage_.Grow(sysEx_, bytes, end);
    } else if (begins || !bytes.empty()) {
        // A new SysEx, or the rest of one whose start was cleared away.
        Message message = Made(MessageKind::SysEx, bytes);
        message.end = end;
        sysEx_ = stage_.Take(message);
        sysExClears_ = stage_.Clears();
    }
    if (end == SysExEnd::Ended)
        ended_ = true;
    if (end != SysExEnd::Arriving)
        sysEx_ = -1;
}
