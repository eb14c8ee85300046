#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "capture/Message.h"
#include "files/CaptureBlocks.h"
#include "files/CaptureFormat.h"

// Writes a capture to a file as its messages arrive (docs/capture-format.md).
// As a sink of the message stage, on the window's thread, it only gathers:
// each message into the block being made. Flush, at the end of every display
// tick, hands what was gathered to a thread of its own, which writes it at
// once and makes the file durable at least once a second; so a crash or a
// power cut loses the last second at most. The file is created readable and
// writable by its owner alone, with a lock beside it while it is written.
//
// A Clear of the capture ends the file; the next one begins in the file
// `next` names. A file that cannot be written (a full disk, a folder that
// cannot be written to) stops the writing: what was written stays whole (a
// block half written is cut off), Failure says why, and the capture goes on
// without a file.
class CaptureFileWriter : public MessageSink {
public:
    struct Begin {
        QString path;
        CaptureFormat::Header header;
    };
    // A device by its number, asked for the first time it sends.
    using DeviceName = std::function<DeviceIdentity(uint32_t)>;
    // The file the capture goes on in after a Clear; none: no file.
    using NextFile = std::function<std::optional<Begin>()>;

    // A messages block written: where in the file, and what it holds.
    struct Written {
        QString path; // the file
        uint64_t firstMessage = 0;
        uint32_t messages = 0;
        uint64_t offset = 0; // of its header
        std::shared_ptr<const std::vector<uint8_t>> block; // its header and payload, as written
    };

    CaptureFileWriter(DeviceName deviceName, NextFile next);
    // Ends the file.
    ~CaptureFileWriter() override;
    CaptureFileWriter(const CaptureFileWriter&) = delete;
    CaptureFileWriter& operator=(const CaptureFileWriter&) = delete;

    // Begins the capture's file (the capture has no message yet).
    void Start(const Begin& begin);
    // Ends the file: what was gathered, then its End block; returns when it is on disk.
    void Stop();

    void Take(int id, const Message& message) override;
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end) override;
    // The capture ends here: the file is ended, and the next begins.
    void Clear() override;
    // Hands what was gathered to the writing thread: the block being made
    // once it has gathered for as long as GatherFor says.
    void Flush() override;
    // Messages go on into the same block over the ticks of `span` (none: a
    // block each Flush), so that a slow stream (a clock) does not take a
    // block, and its fixed cost on disk, for each message. `holding` is
    // told when a Flush keeps a block back: HandOver, within `span`, hands
    // it on when no tick does.
    void GatherFor(std::chrono::milliseconds span, std::function<void()> holding);
    void HandOver();
    // Capture was paused from `pause.startedMs` for `pause.lengthMs`.
    void Paused(const CaptureBlocks::Pause& pause);

    // The file being written (empty when none), and why writing stopped (empty while it goes on).
    QString Path() const;
    QString Failure() const;
    // The messages blocks written since the last call, in order.
    std::vector<Written> TakeWritten();
    // Hands over what was gathered and waits until it is written (tests).
    void WaitUntilWritten();

    static constexpr int kMostMessagesInABlock = 16384;
    static constexpr size_t kMostBytesInABlock = size_t { 1 } << 20;
    static constexpr int kSyncEveryMs = 1000;
    // What the program gathers for: with the writing thread's look again,
    // data reaches the disk within 100 ms.
    static constexpr std::chrono::milliseconds kGatherFor { 50 };
    // While blocks keep coming the writing thread looks for more this often,
    // rather than being woken for each: waking another thread costs the
    // tick's thread more than the block it hands over.
    static constexpr int kLookAgainMs = 50;

private:
    // What the window's thread hands to the writing thread, in order.
    struct Item {
        enum class Kind { Begin, Block, Messages, End } kind = Kind::Block;
        std::optional<Begin> begin;
        CaptureFormat::BlockType type = CaptureFormat::BlockType::Device;
        std::vector<uint8_t> payload;
        std::optional<MessagesBlock> messages;
    };

    void Hand(Item item);
    void HandCurrentBlock();
    void HandGathered();
    MessagesBlock& Current();
    void EndFile();
    void Run();
    void Process(Item& item);
    bool WriteOut(const std::vector<uint8_t>& bytes);
    void Fail(const QString& why);
    void SyncIfDue(bool now);

    DeviceName deviceName_;
    NextFile next_;

    // The window's thread's own.
    std::optional<MessagesBlock> current_;
    std::chrono::steady_clock::time_point currentBegan_;
    std::chrono::milliseconds gatherFor_ { 0 };
    std::function<void()> holding_;
    bool holdingSaid_ = false; // holding_ was told of the current block
    bool fullBlockGathered_ = false;
    size_t lastBlockMessages_ = 0; // the last block's size: the next one's room
    size_t lastBlockBytes_ = 0;
    std::vector<uint8_t> room_; // a written block's records' room, for the next block
    std::vector<Item> gathered_;
    std::vector<int64_t> lastOfDevice_; // by device: its last message, -1 before the first
    std::map<int, size_t> arriving_;    // SysEx messages still arriving: bytes so far
    uint64_t messages_ = 0;
    uint64_t rows_ = 0;
    int32_t lastWhen_ = 0;
    bool open_ = false;

    // Shared, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Item> queue_;
    std::vector<Written> written_;
    QString path_;
    QString failure_;
    uint64_t handed_ = 0;
    uint64_t processed_ = 0;
    bool stopping_ = false;
    bool asleep_ = false; // waiting, and not to look again soon: a handover wakes it
    static constexpr size_t kSpareRooms = 4;
    std::vector<std::vector<uint8_t>> spareRooms_; // written blocks' rooms, going back to the tick's thread

    // The writing thread's own.
    struct File;
    std::unique_ptr<File> file_;
    std::thread thread_;
};
