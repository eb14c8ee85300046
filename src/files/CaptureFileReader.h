#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <span>
#include <vector>

#include "capture/MessageArchive.h"
#include "capture/RowIndex.h"
#include "files/CaptureBlocks.h"
#include "files/CaptureFormat.h"

// Reads a capture file (docs/capture-format.md) for a window to show. Opening
// walks the file's blocks once, checking every checksum, and keeps what it
// needs to find a message (where each block of messages is, a few numbers
// each), not the messages: they are read back a block at a time as they are
// asked for. A file cut off by a crash opens up to where it was cut; a
// damaged block is passed over, and what was lost with it is said.
class CaptureFileReader : public MessageArchive {
public:
    // Opens the file at `path`; none, and `error` says why, when it is no
    // capture file or cannot be read.
    static std::unique_ptr<CaptureFileReader> Open(const QString& path, QString& error);

    // What a capture file holds, read from its blocks' headers and its few
    // small blocks (devices, the end) without reading its messages.
    struct Summary {
        CaptureFormat::Header header;
        QStringList devices;
        uint64_t messages = 0;
        int64_t lengthMs = 0;
        bool closed = false;
        // Where its sound blocks end (a block a crash cut short follows).
        uint64_t soundEnd = 0;
        uint32_t blocks = 0; // sound blocks
        uint64_t rows = 0;
        int32_t lastWhen = 0;
    };
    static std::optional<Summary> Summarize(const QString& path);
    // Only its header and whether it was closed (its last block a sound end
    // block): two small reads, whatever the file's size.
    struct Glance {
        CaptureFormat::Header header;
        bool closed = false;
    };
    static std::optional<Glance> GlanceAt(const QString& path);

    // Reads back the capture file this program is writing (`path`), block
    // by block as the writer says it wrote them (Append): the messages the
    // live capture no longer keeps in memory. Its devices are numbered as
    // the live capture numbers them.
    static std::unique_ptr<CaptureFileReader> Follow(const QString& path);
    // A messages block the writer wrote at `offset`: `block`, its header and
    // payload, as it went to the file (not read back: the writer has it at hand).
    bool Append(uint64_t offset, std::span<const uint8_t> block);
    // Another reader of the same messages, with a file handle of its own, for
    // another thread; without the rows. None when the file cannot be opened again.
    std::unique_ptr<CaptureFileReader> Another() const;
    ~CaptureFileReader() override;

    const CaptureFormat::Header& Header() const { return header_; }
    // Whether the capture was ended (an End block): else the program or the computer stopped while it was written.
    bool Closed() const { return end_.has_value(); }
    const std::optional<CaptureBlocks::End>& End() const { return end_; }
    // The devices, by the numbers its messages give them: each once, told
    // apart from others of the same name.
    const std::vector<DeviceIdentity>& Devices() const { return devices_; }
    // What was lost to damage or to a crash, a sentence each; empty when nothing was.
    const QStringList& Lost() const { return lost_; }
    // The pauses of the capture, in order.
    const std::vector<CaptureBlocks::Pause>& Pauses() const { return pauses_; }
    // The rows the list shows, as the file's runs give them.
    const RowIndex& Rows() const { return rows_; }
    // How long it took from its first message to its last, in milliseconds.
    int64_t LengthMs() const;

    int Count() const override { return count_; }
    Message At(int id) const override;
    int Read(int from, int to, MessageBatch& batch) const override;
    std::optional<int> Previous(int id, std::optional<uint32_t> device) const override;

private:
    // A messages block that was read whole.
    struct Chunk {
        uint64_t payloadAt = 0;
        uint32_t payloadSize = 0;
        uint64_t firstNumber = 0; // its first message's number in the file
        uint32_t messages = 0;
        uint32_t pieces = 0;
        uint32_t runs = 0;
        uint32_t deviceTable = 0;
        uint32_t bytes = 0;
        uint32_t rows = 0;
        int firstId = 0; // its first message as this reader numbers them (lost ones left out)
        size_t RecordsAt() const { return CaptureFormat::kMessagesFixedSize; }
        size_t PiecesAt() const { return RecordsAt() + size_t { messages } * CaptureFormat::kMessageRecordSize; }
        size_t RunsAt() const { return PiecesAt() + size_t { pieces } * CaptureFormat::kPieceRecordSize; }
        size_t TableAt() const { return RunsAt() + size_t { runs } * CaptureFormat::kRunRecordSize; }
        size_t BytesAt() const { return TableAt() + size_t { deviceTable } * CaptureFormat::kDeviceEntrySize; }
    };
    // More bytes of a SysEx, in a later block.
    struct Piece {
        int chunk;
        uint32_t at; // in its bytes area
        uint32_t size;
        SysExEnd end;
    };

    // What is known of a SysEx whose bytes are shown a row each.
    struct Arriving {
        uint64_t bytes = 0;  // its bytes so far, with the pieces of the block read
        uint64_t rows = 0;   // the rows that show them so far
        bool open = true;    // more pieces may follow
        bool broken = false; // a run of rows that did not follow on: nothing more is shown
        bool shownHere = false; // the block being read gave rows of it
    };
    static Arriving ArrivingFromRecord(const uint8_t* record, const Chunk& chunk);

    CaptureFileReader() = default;
    bool Walk(QString& error);
    // The file's header, when it is a capture file's and sound.
    bool ReadHead(std::array<uint8_t, CaptureFormat::kHeaderSize>& head) const;
    using BlockHeader = std::array<uint8_t, CaptureFormat::kBlockHeaderSize>;
    bool ReadBlockHeader(uint64_t at, uint64_t fileSize, BlockHeader& header) const;
    // The blocks after the file's header, in order: `block(payloadAt, header)`
    // for each whose header reads (false ends the walk), `damaged(at, next)`
    // where one does not (`next`: the next block that reads; none where the
    // file ends torn).
    template <class Block, class Damaged>
    void WalkBlocks(uint64_t fileSize, Block&& block, Damaged&& damaged) const;
    std::optional<uint64_t> NextBlockAfter(uint64_t at, uint64_t fileSize) const;
    bool ReadPayload(uint64_t at, uint32_t size, uint32_t checksum, std::vector<uint8_t>& out) const;
    void TakeMessages(uint64_t payloadAt, std::span<const uint8_t> payload);
    // The chunk a message of the file is in (by its number); none when it was lost.
    std::optional<int> ChunkOfNumber(uint64_t number) const;
    int ChunkOfId(int id) const;
    const std::vector<uint8_t>& Payload(int chunk) const;
    // Message `id` of chunk `index`.
    Message Decode(int index, int id) const;
    uint32_t LocalDevice(uint16_t device) const
    {
        if (following_)
            return device;
        if (device < deviceOfNumber_.size() && deviceOfNumber_[device] != UINT32_MAX)
            return deviceOfNumber_[device];
        return unknownDevice_;
    }

    // `size` bytes at `at`: false unless every one was read.
    bool ReadAt(uint64_t at, void* into, size_t size) const;

    QFile file_; // opened here, and read only at an offset (ReadAt), never from its own position
    // What a small read read ahead of itself: the file's bytes from `aheadAt_`
    // as they were then (what is written to a capture file stays as it is).
    mutable std::unique_ptr<uint8_t[]> ahead_; // made once, never filled with zeros first
    mutable size_t aheadSize_ = 0;
    mutable uint64_t aheadAt_ = 0;
    CaptureFormat::Header header_;
    std::optional<CaptureBlocks::End> end_;
    std::vector<CaptureBlocks::Pause> pauses_;
    // Where a device named by the file is kept: once for each name and occurrence.
    uint32_t KeepDevice(DeviceIdentity identity);

    std::vector<DeviceIdentity> devices_;
    std::vector<uint32_t> deviceOfNumber_; // the file's device numbers to the order named in devices_
    QStringList lost_;
    std::vector<Chunk> chunks_;
    RowIndex rows_;
    std::unordered_map<int, std::vector<Piece>> pieces_;
    std::unordered_map<int, Arriving> arriving_; // SysEx messages that may go on in later blocks
    int count_ = 0;
    uint32_t unknownDevice_ = 0; // where messages of a device whose name was lost are shown
    bool sawMessage_ = false;
    bool following_ = false; // devices are the live capture's numbers
    int32_t firstWhen_ = 0;
    int32_t lastWhen_ = 0;

    // The last blocks read, and a SysEx put together from its pieces.
    struct Cached {
        int chunk = -1;
        std::vector<uint8_t> payload;
        uint64_t used = 0;
    };
    mutable std::array<Cached, 4> cache_;
    mutable size_t lastCached_ = 0;
    mutable size_t lastChunk_ = SIZE_MAX; // the block of the last message asked for
    mutable uint64_t uses_ = 0;
    mutable std::vector<uint8_t> assembled_;
};
