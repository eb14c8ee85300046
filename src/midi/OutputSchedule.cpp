#include "midi/OutputSchedule.h"

#include <algorithm>

OutputSchedule::OutputSchedule(std::vector<TimedMessage> messages, OutputPacing pacing)
    : messages_(std::move(messages))
    , pacing_(pacing)
    , pieceBytes_(PieceBytes(pacing.bytesPerSecond))
{
    std::erase_if(messages_, [](const TimedMessage& message) { return message.bytes.empty(); });
    for (const TimedMessage& message : messages_)
        totalBytes_ += message.bytes.size();
    if (!Done())
        dueUs_ = int64_t { std::max(messages_.front().atMs, 0) } * 1000;
}

int64_t OutputSchedule::MicrosecondsFor(size_t bytes) const
{
    return static_cast<int64_t>(bytes) * 1'000'000 / std::max(pacing_.bytesPerSecond, 1);
}

size_t OutputSchedule::PieceSize() const
{
    const std::vector<uint8_t>& bytes = Current();
    const size_t left = bytes.size() - offset_;
    // Only a SysEx goes in pieces: any other message is one write.
    return bytes.front() == 0xF0 ? std::min(left, pieceBytes_) : left;
}

std::span<const uint8_t> OutputSchedule::NextPiece() const
{
    if (Done())
        return {};
    return std::span(Current()).subspan(offset_, PieceSize());
}

void OutputSchedule::Written(int64_t nowUs)
{
    if (Done())
        return;
    const size_t size = PieceSize();
    const bool sysEx = Current().front() == 0xF0;
    bytesWritten_ += size;
    offset_ += size;
    // Where the pace had it, or from this write where it fell behind by more than a piece.
    const int64_t spent = MicrosecondsFor(size);
    const int64_t from = nowUs - dueUs_ > spent ? nowUs : dueUs_;
    dueUs_ = from + spent;
    if (offset_ < Current().size())
        return;
    offset_ = 0;
    ++message_;
    if (Done())
        return;
    if (sysEx && Current().front() == 0xF0)
        dueUs_ += int64_t { std::max(pacing_.pauseMs, 0) } * 1000;
    dueUs_ = std::max(dueUs_, int64_t { messages_[message_].atMs } * 1000);
}
