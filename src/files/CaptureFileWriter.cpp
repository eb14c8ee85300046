/*
 * Writes a capture to its file through a thread of its own, so that whoever takes messages in
 * never waits for a write, except in WaitUntilWritten. The calling side packs messages into
 * `current_`, lines up finished blocks and other items in `gathered_`, and HandGathered moves
 * these into `queue_`, which Run empties through Process. File order is thus the order of
 * `gathered_`, from a Begin item to an End item. What both sides touch is under `mutex_`; the
 * counts and the block being filled belong to the calling side, `file_` to the writing thread.
 */
#include "files/CaptureFileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "files/SyncToDisk.h"

namespace CF = CaptureFormat;

// The file being written, touched by the writing thread alone and so without a lock. It lives from
// a Begin item to the End item, even when a write fails in between.
struct CaptureFileWriter::File {
    QFile file;
    std::unique_ptr<QLockFile> lock;
    uint32_t nextBlock = 0;
    // Its length, kept here: only this writer writes it, and asking the
    // system (a stat a block) cost a flood two calls for each block.
    qint64 size = 0;
    bool failed = false;
    bool unsynced = false;
    std::chrono::steady_clock::time_point lastSync = std::chrono::steady_clock::now();
};

CaptureFileWriter::CaptureFileWriter(DeviceName deviceName, NextFile next)
    : deviceName_(std::move(deviceName))
    , next_(std::move(next))
    , thread_([this] { Run(); })
{
}

// Stop comes first, so the End block is queued and written while the thread still runs. Run leaves
// only once `stopping_` is set and the queue is empty.
CaptureFileWriter::~CaptureFileWriter()
{
    Stop();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CaptureFileWriter::Start(const Begin& begin)
{
    EndFile();
    messages_ = 0;
    rows_ = 0;
    lastWhen_ = 0;
    // Emptying this also makes Take write every device's name again, which the new file needs.
    lastOfDevice_.clear();
    arriving_.clear();
    open_ = true;
    Item item;
    item.kind = Item::Kind::Begin;
    item.begin = begin;
    gathered_.push_back(std::move(item));
    Flush();
}

void CaptureFileWriter::Stop()
{
    EndFile();
    WaitUntilWritten();
}

// The block in hand, begun when there is none. It starts from the totals before it and each
// device's last message so far: with `lastOfDevice_` 7, -1, 3 it is given (0, 7) and (2, 3),
// device 1 having had none.
MessagesBlock& CaptureFileWriter::Current()
{
    if (!current_) {
        std::vector<std::pair<uint32_t, uint64_t>> lastOfDevice;
        for (size_t device = 0; device < lastOfDevice_.size(); ++device)
            if (lastOfDevice_[device] >= 0)
                lastOfDevice.emplace_back(static_cast<uint32_t>(device), static_cast<uint64_t>(lastOfDevice_[device]));
        current_.emplace(messages_, rows_, std::move(lastOfDevice));
        if (gatherFor_.count() > 0)
            currentBegan_ = std::chrono::steady_clock::now();
        if (room_.capacity() > 0)
            current_->UseRoom(std::move(room_));
        // The last block's size serves as a guess for this one, to spare it growing step by step.
        current_->Reserve(lastBlockMessages_, lastBlockBytes_);
        room_ = {};
    }
    return *current_;
}

void CaptureFileWriter::Take(int id, const Message& message)
{
    if (!open_)
        return;
    // Names go out without gaps: when only device 0 is known and device 3 speaks, 1, 2 and 3 are
    // all named.
    if (message.device >= lastOfDevice_.size()) {
        // A device heard for the first time: its name goes before its messages.
        for (auto device = static_cast<uint32_t>(lastOfDevice_.size()); device <= message.device; ++device) {
            Item item;
            item.type = CF::BlockType::Device;
            item.payload = CaptureBlocks::DevicePayload(device, deviceName_(device));
            HandCurrentBlock(); // what came before keeps its place
            gathered_.push_back(std::move(item));
        }
        lastOfDevice_.resize(message.device + 1, -1);
    }
    // Fetched only now, because naming a device hands over the block and empties `current_`. The
    // totals below move after this, since a new block must start from those before its first
    // message.
    MessagesBlock& block = current_ ? *current_ : Current();
    block.Take(id, message);
    // A SysEx takes a row for each byte, anything else one row: a note and a SysEx of 6 bytes make
    // 7.
    if (message.IsSysEx()) {
        rows_ += message.bytes.size();
        if (message.end == SysExEnd::Arriving)
            arriving_[id] = message.bytes.size();
    } else {
        ++rows_;
    }
    ++messages_;
    lastWhen_ = message.when;
    // A Loss is passed over here, so later blocks still point to the device's message before it.
    if (message.kind != MessageKind::Loss)
        lastOfDevice_[message.device] = id;
    // Checked after the message is in, so a block can pass the byte limit by what its last message
    // brought.
    if (block.MessageCount() >= kMostMessagesInABlock || block.ByteCount() >= kMostBytesInABlock) {
        HandCurrentBlock();
        fullBlockGathered_ = true;
    }
}

// Adds bytes to a SysEx that Take saw still arriving; other ids are ignored. The piece goes to the
// block in hand, which may be later than the one with the message, so it carries its place: after
// 100 bytes, a piece of 50 is given 100 and the next one 150.
void CaptureFileWriter::Grow(int id, std::span<const uint8_t> bytes, SysExEnd end)
{
    const auto arriving = arriving_.find(id);
    if (!open_ || arriving == arriving_.end())
        return;
    Current().Grow(id, arriving->second, bytes, end);
    arriving->second += bytes.size();
    rows_ += bytes.size();
    if (end != SysExEnd::Arriving)
        arriving_.erase(arriving);
    if (current_->ByteCount() >= kMostBytesInABlock) {
        HandCurrentBlock();
        fullBlockGathered_ = true;
    }
}

void CaptureFileWriter::Clear()
{
    EndFile();
    if (next_) {
        if (const std::optional<Begin> begin = next_())
            Start(*begin);
    }
}

void CaptureFileWriter::Paused(const CaptureBlocks::Pause& pause)
{
    if (!open_)
        return;
    HandCurrentBlock();
    Item item;
    item.type = CF::BlockType::Pause;
    CaptureBlocks::Pause given = pause;
    // The count so far is the number of the first message after the pause: after 40 messages,
    // numbered from 0, it is 40.
    given.nextMessage = messages_;
    item.payload = CaptureBlocks::PausePayload(given);
    gathered_.push_back(std::move(item));
}

// Only lines the block up in `gathered_`; the writing thread sees it after HandGathered. An empty
// block is dropped.
void CaptureFileWriter::HandCurrentBlock()
{
    if (current_ && !current_->Empty()) {
        lastBlockMessages_ = current_->MessageCount();
        lastBlockBytes_ = current_->ByteCount();
        Item item;
        item.kind = Item::Kind::Messages;
        item.messages = std::move(current_);
        gathered_.push_back(std::move(item));
    }
    // Moving from an optional leaves it holding a value, so it must be reset for Current to begin
    // a new block.
    current_.reset();
    holdingSaid_ = false;
}

// Does nothing when no capture is open, so Start, Stop and Clear can all call it. The totals must
// be read here, before Start sets them to zero.
void CaptureFileWriter::EndFile()
{
    if (!open_)
        return;
    HandCurrentBlock();
    Item item;
    item.kind = Item::Kind::End;
    item.payload = CaptureBlocks::EndPayload({ messages_, rows_, lastWhen_, 0, QDateTime::currentMSecsSinceEpoch() });
    gathered_.push_back(std::move(item));
    open_ = false;
    Flush();
}

void CaptureFileWriter::GatherFor(std::chrono::milliseconds span, std::function<void()> holding)
{
    gatherFor_ = span;
    holding_ = std::move(holding);
}

// Hands over what is lined up, and the block in hand once it is old enough: with a span of 200 ms,
// one begun 150 ms ago stays. `holding_` is then called, once for each block held, as nothing here
// flushes again when the time is up.
void CaptureFileWriter::Flush()
{
    if (current_ && (gatherFor_.count() == 0 || std::chrono::steady_clock::now() - currentBegan_ >= gatherFor_))
        HandCurrentBlock();
    HandGathered();
    if (current_ && !current_->Empty() && !holdingSaid_ && holding_) {
        holdingSaid_ = true;
        holding_();
    }
}

void CaptureFileWriter::HandOver()
{
    HandCurrentBlock();
    HandGathered();
}

void CaptureFileWriter::HandGathered()
{
    if (gathered_.empty())
        return;
    // A thread that is not asleep looks at the queue again within kLookAgainMs by itself, so a
    // wake-up can be spared.
    bool asleep = false;
    {
        std::lock_guard lock(mutex_);
        handed_ += gathered_.size();
        for (Item& item : gathered_)
            queue_.push_back(std::move(item));
        asleep = asleep_;
        if (room_.capacity() == 0 && !spareRooms_.empty()) {
            room_ = std::move(spareRooms_.back());
            spareRooms_.pop_back();
        }
    }
    gathered_.clear();
    // A full block is worth waking the writing thread for, so that its room
    // comes back soon: a flood then needs no new memory for each block.
    if (asleep || std::exchange(fullBlockGathered_, false))
        wake_.notify_all();
}

QString CaptureFileWriter::Path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

QString CaptureFileWriter::Failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

std::vector<CaptureFileWriter::Written> CaptureFileWriter::TakeWritten()
{
    std::lock_guard lock(mutex_);
    return std::exchange(written_, {});
}

void CaptureFileWriter::WaitUntilWritten()
{
    HandOver();
    wake_.notify_all(); // now, not when it next looks
    std::unique_lock lock(mutex_);
    // Items dropped after a failure count as processed too, so a failed file does not keep this
    // waiting.
    done_.wait(lock, [this] { return processed_ >= handed_; });
}

void CaptureFileWriter::Run()
{
    std::unique_lock lock(mutex_);
    bool busy = false; // blocks came last time: more are looked for soon
    for (;;) {
        const auto due = [this] { return !queue_.empty() || stopping_; };
        using Clock = std::chrono::steady_clock;
        Clock::time_point until = Clock::time_point::max();
        if (busy)
            until = Clock::now() + std::chrono::milliseconds(kLookAgainMs);
        // Unsynced bytes set a deadline even when nothing more comes, so the last blocks of a
        // quiet capture still reach the disk.
        if (file_ && file_->unsynced)
            until = std::min(until, file_->lastSync + std::chrono::milliseconds(kSyncEveryMs));
        // Not looking again soon: a handover wakes it.
        asleep_ = !busy;
        if (until == Clock::time_point::max())
            wake_.wait(lock, due);
        else
            wake_.wait_until(lock, until, due);
        asleep_ = false;
        // The whole queue is taken at once and worked through unlocked, so a handover never waits
        // for the disk.
        std::vector<Item> items = std::exchange(queue_, {});
        busy = !items.empty();
        lock.unlock();
        for (Item& item : items)
            Process(item);
        SyncIfDue(false);
        lock.lock();
        processed_ += items.size();
        done_.notify_all();
        if (stopping_ && queue_.empty())
            return;
    }
}

void CaptureFileWriter::Process(Item& item)
{
    if (item.kind == Item::Kind::Begin) {
        file_ = std::make_unique<File>();
        const QString& path = item.begin->path;
        {
            std::lock_guard lock(mutex_);
            path_ = path;
            failure_.clear();
        }
        file_->lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        // By default QLockFile takes a lock for stale after 30 seconds, and a capture can last
        // longer; 0 turns that off.
        file_->lock->setStaleLockTime(0);
        file_->lock->tryLock(0);
        file_->file.setFileName(path);
        // NewOnly makes opening fail when the file exists, so no earlier capture is overwritten.
        // Unbuffered lets WriteOut see at once how much the system took.
        if (!file_->file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            Fail(file_->file.errorString());
            return;
        }
        WriteOut(CaptureBlocks::EncodeHeader(item.begin->header));
        return;
    }
    // After a failure everything is dropped up to the End item, which frees the file. `failure_`
    // stays until the next Begin.
    if (!file_ || file_->failed) {
        if (item.kind == Item::Kind::End)
            file_.reset();
        return;
    }
    std::vector<uint8_t> bytes;
    if (item.kind == Item::Kind::Messages) {
        // Read before WriteOut moves the size on: this is where the block starts.
        const auto offset = static_cast<uint64_t>(file_->size);
        CaptureBlocks::AppendBlock(bytes, CF::BlockType::Messages, file_->nextBlock++, item.messages->Payload());
        if (WriteOut(bytes)) {
            std::lock_guard lock(mutex_);
            // The first message's number is worked back from the end: next message 150 with 50 in
            // the block gives 100. The bytes are moved along, so a reader need not fetch them from
            // the file.
            written_.push_back({ file_->file.fileName(), item.messages->NextMessage() - item.messages->MessageCount(),
                static_cast<uint32_t>(item.messages->MessageCount()), offset,
                std::make_shared<const std::vector<uint8_t>>(std::move(bytes)) });
            if (spareRooms_.size() < kSpareRooms)
                spareRooms_.push_back(item.messages->TakeRoom());
        }
        return;
    }
    const CF::BlockType type = item.kind == Item::Kind::End ? CF::BlockType::End : item.type;
    CaptureBlocks::AppendBlock(bytes, type, file_->nextBlock++, item.payload);
    WriteOut(bytes);
    if (item.kind == Item::Kind::End) {
        SyncIfDue(true);
        file_->file.close();
        file_.reset(); // and its lock with it
        std::lock_guard lock(mutex_);
        path_.clear();
    }
}

bool CaptureFileWriter::WriteOut(const std::vector<uint8_t>& bytes)
{
    const qint64 before = file_->size;
    // Cleared so that a code found after the write comes from it and not from an earlier call.
    errno = 0;
    const qint64 written = file_->file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file_->unsynced = true;
    // An error and a short write both end here. With 1000 bytes in the file and 120 of 300
    // written, it is cut back to 1000.
    if (written != static_cast<qint64>(bytes.size())) {
        // The system's own words ("No space left on device"): QFile has none for a write cut short.
        const int code = errno;
        const QString why = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file_->file.errorString();
        // What was written before stays whole: a block half written goes.
        file_->file.resize(before);
        Fail(why);
        return false;
    }
    file_->size += written;
    return true;
}

// Takes `mutex_` itself, so it must not be called with it held. The reason is never left empty,
// which would look like no failure.
void CaptureFileWriter::Fail(const QString& why)
{
    file_->failed = true;
    std::lock_guard lock(mutex_);
    failure_ = why.isEmpty() ? QStringLiteral("it could not be written") : why;
}

void CaptureFileWriter::SyncIfDue(bool now)
{
    // A file that failed is still made durable: what it holds up to the failure is whole.
    if (!file_ || !file_->unsynced)
        return;
    const auto at = std::chrono::steady_clock::now();
    if (!now && at - file_->lastSync < std::chrono::milliseconds(kSyncEveryMs))
        return;
    // A failure already noted keeps its reason, being the first cause.
    if (!(file_->file.flush() && SyncDescriptorToDisk(file_->file.handle())) && !file_->failed)
        Fail(file_->file.errorString());
    file_->unsynced = false;
    file_->lastSync = at;
}
