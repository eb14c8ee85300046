#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How what is sent to one device is paced: a device takes SysEx no faster
// than its cable (3,125 bytes a second), and many need a pause after each
// message to store what it said before the next comes.
struct OutputPacing {
    int pauseMs = 150;         // between two SysEx messages
    int bytesPerSecond = 3125; // at most, whatever is sent

    bool operator==(const OutputPacing&) const = default;
};

// One message to send, and its time from the send's start where it has one
// of its own (a MIDI file's); messages are sent in order, none before its time.
struct TimedMessage {
    std::vector<uint8_t> bytes;
    int32_t atMs = 0;
};

// When each piece of a send may be written. A message goes in pieces of at
// most PieceBytes() (a SysEx's pieces end on a four-byte boundary of it,
// which is how PortMidi packs it, but for its last), each due once the
// bytes before it have left at the pace, and a SysEx's first piece once the
// pause after the SysEx before it is over. Times are microseconds from the
// send's start. A piece written late does not push the rest of the send
// back: the schedule keeps its pace over the whole send, and only where it
// falls behind by more than a piece does it start again from the late write,
// so no more than two pieces ever go at once.
class OutputSchedule {
public:
    OutputSchedule(std::vector<TimedMessage> messages, OutputPacing pacing);

    bool Done() const { return message_ >= messages_.size(); }
    int64_t NextDueUs() const { return dueUs_; }
    // The next piece; empty when Done.
    std::span<const uint8_t> NextPiece() const;
    bool NextBeginsMessage() const { return offset_ == 0; }
    // The piece was written at `nowUs`.
    void Written(int64_t nowUs);

    // A SysEx was begun and its last piece (its F7) not written yet.
    bool InsideSysEx() const { return !Done() && offset_ > 0 && Current().front() == 0xF0; }
    uint64_t BytesWritten() const { return bytesWritten_; }
    uint64_t TotalBytes() const { return totalBytes_; }
    // How many bytes go in a piece at this pace: about 20 ms of them (a
    // constant expression, so that a piece's words can be kept on the stack).
    static constexpr size_t PieceBytes(int bytesPerSecond)
    {
        const auto twentyMs = static_cast<size_t>(std::max(bytesPerSecond, 1)) / 50;
        return std::clamp<size_t>(twentyMs / 4 * 4, 4, 256);
    }

private:
    const std::vector<uint8_t>& Current() const { return messages_[message_].bytes; }
    size_t PieceSize() const;
    int64_t MicrosecondsFor(size_t bytes) const;

    std::vector<TimedMessage> messages_;
    OutputPacing pacing_;
    size_t pieceBytes_;
    size_t message_ = 0;
    size_t offset_ = 0;   // of the next piece in its message
    int64_t dueUs_ = 0;   // when the next piece may go, as planned
    uint64_t bytesWritten_ = 0;
    uint64_t totalBytes_ = 0;
};
