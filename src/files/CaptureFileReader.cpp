#include "files/CaptureFileReader.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

#include "decode/MessageNames.h"
#include "files/Crc32c.h"
#include "files/ReadAt.h"

namespace CF = CaptureFormat;

namespace {

QString Number(uint64_t value)
{
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(value));
}

CF::Header HeaderOf(const std::array<uint8_t, CF::kHeaderSize>& head)
{
    return { CF::Get<int64_t>(head.data() + 16), CF::Get<int32_t>(head.data() + 24), CF::Get<int32_t>(head.data() + 28) };
}

bool HasBlockMagic(const uint8_t* at)
{
    return std::equal(CF::kBlockMagic.begin(), CF::kBlockMagic.end(), at);
}

// A file's record is believed no further than its bytes: a channel, system
// common or real-time message whose bytes do not make that message whole is
// shown as the stray bytes it is, as the live list shows bytes that make no
// message. A SysEx has at least its first byte (its F0, or the first of
// the rest whose start was cleared away); one with none is no message.
MessageKind KindOfRecord(MessageKind named, std::span<const uint8_t> bytes)
{
    if (named == MessageKind::SysEx)
        return bytes.empty() ? MessageKind::Stray : named;
    if (named != MessageKind::Channel && named != MessageKind::SystemCommon && named != MessageKind::RealTime)
        return named;
    if (bytes.empty() || MessageNames::KindOf(bytes[0]) != named
        || bytes.size() != size_t { 1 } + static_cast<size_t>(MessageNames::DataBytes(bytes[0]))
        || std::any_of(bytes.begin() + 1, bytes.end(), [](uint8_t byte) { return byte >= 0x80; }))
        return MessageKind::Stray;
    return named;
}

} // namespace

CaptureFileReader::~CaptureFileReader() = default;

uint32_t CaptureFileReader::KeepDevice(DeviceIdentity identity)
{
    // A file written before devices said which of a name they are: in the order they are named.
    if (identity.occurrence <= 0)
        identity.occurrence = static_cast<int>(std::count_if(devices_.begin(), devices_.end(),
                                  [&](const DeviceIdentity& kept) { return kept.name == identity.name && kept.output == identity.output; }))
            + 1;
    for (size_t index = 0; index < devices_.size(); ++index)
        if (devices_[index].name == identity.name && devices_[index].occurrence == identity.occurrence
            && devices_[index].output == identity.output)
            return static_cast<uint32_t>(index);
    devices_.push_back(std::move(identity));
    return static_cast<uint32_t>(devices_.size() - 1);
}

std::unique_ptr<CaptureFileReader> CaptureFileReader::Open(const QString& path, QString& error)
{
    std::unique_ptr<CaptureFileReader> reader(new CaptureFileReader);
    reader->file_.setFileName(path);
    if (!reader->file_.open(QIODevice::ReadOnly)) {
        error = reader->file_.errorString();
        return nullptr;
    }
    if (!reader->Walk(error))
        return nullptr;
    return reader;
}

std::optional<CaptureFileReader::Glance> CaptureFileReader::GlanceAt(const QString& path)
{
    CaptureFileReader reader;
    reader.file_.setFileName(path);
    if (!reader.file_.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::array<uint8_t, CF::kHeaderSize> head {};
    if (!reader.ReadHead(head))
        return std::nullopt;
    Glance glance { HeaderOf(head), false };
    const auto fileSize = static_cast<uint64_t>(reader.file_.size());
    constexpr uint64_t kEndBlock = CF::kBlockHeaderSize + CF::kEndSize;
    BlockHeader header;
    std::vector<uint8_t> payload;
    if (fileSize >= CF::kHeaderSize + kEndBlock && reader.ReadBlockHeader(fileSize - kEndBlock, fileSize, header)
        && static_cast<CF::BlockType>(header[4]) == CF::BlockType::End && CF::Get<uint32_t>(header.data() + 8) == CF::kEndSize)
        glance.closed = reader.ReadPayload(fileSize - CF::kEndSize, CF::kEndSize, CF::Get<uint32_t>(header.data() + 12), payload);
    return glance;
}

std::optional<CaptureFileReader::Summary> CaptureFileReader::Summarize(const QString& path)
{
    CaptureFileReader reader;
    reader.file_.setFileName(path);
    if (!reader.file_.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto fileSize = static_cast<uint64_t>(reader.file_.size());
    std::array<uint8_t, CF::kHeaderSize> head {};
    if (!reader.ReadHead(head))
        return std::nullopt;
    Summary summary;
    summary.header = HeaderOf(head);
    summary.soundEnd = CF::kHeaderSize;
    bool sawMessage = false;
    int32_t firstWhen = 0;
    std::vector<uint8_t> payload;
    // Each block's header; the payloads of the small blocks, and the first
    // bytes of the first and last messages blocks. Damage is stepped over
    // as the reader steps over it: what follows it counts.
    reader.WalkBlocks(fileSize, [&](uint64_t payloadAt, const BlockHeader& header) {
        const auto type = static_cast<CF::BlockType>(header[4]);
        const uint32_t size = CF::Get<uint32_t>(header.data() + 8);
        summary.soundEnd = payloadAt + size;
        ++summary.blocks;
        const uint32_t wanted = type == CF::BlockType::Messages ? std::min<uint32_t>(size, CF::kMessagesFixedSize + CF::kMessageRecordSize) : size;
        payload.resize(wanted);
        if (!reader.ReadAt(payloadAt, payload.data(), wanted))
            return false;
        // A small block, read whole, whose checksum does not hold is passed
        // over, as the reader passes over it: a damaged end is no end.
        if (type != CF::BlockType::Messages && Crc32c(payload) != CF::Get<uint32_t>(header.data() + 12))
            return true;
        if (type == CF::BlockType::Device)
            if (const auto named = CaptureBlocks::ReadDevicePayload(std::span(payload.data(), wanted))) {
                const size_t known = reader.devices_.size();
                const DeviceIdentity& kept = reader.devices_[reader.KeepDevice(named->identity)];
                if (reader.devices_.size() > known)
                    summary.devices << LabelOfDevice(kept);
            }
        if (type == CF::BlockType::End && size >= CF::kEndSize) {
            summary.closed = true;
            summary.messages = CF::Get<uint64_t>(payload.data());
            summary.rows = CF::Get<uint64_t>(payload.data() + 8);
            summary.lastWhen = CF::Get<int32_t>(payload.data() + 16);
        }
        if (type == CF::BlockType::Messages && wanted >= CF::kMessagesFixedSize) {
            const uint32_t messages = CF::Get<uint32_t>(payload.data() + 8);
            summary.messages = CF::Get<uint64_t>(payload.data()) + messages;
            summary.rows = CF::Get<uint64_t>(payload.data() + 24) + CF::Get<uint32_t>(payload.data() + 32);
            if (messages > 0 && wanted >= CF::kMessagesFixedSize + CF::kMessageRecordSize && !sawMessage) {
                firstWhen = CF::Get<int32_t>(payload.data() + CF::kMessagesFixedSize);
                sawMessage = true;
            }
            // The last message's time, from its record.
            if (messages > 0) {
                std::array<uint8_t, 4> when {};
                const uint64_t lastRecordAt = payloadAt + CF::kMessagesFixedSize + (uint64_t { messages } - 1) * CF::kMessageRecordSize;
                if (reader.ReadAt(lastRecordAt, when.data(), when.size()))
                    summary.lastWhen = CF::Get<int32_t>(when.data());
            }
        }
        return true;
    }, [](uint64_t, std::optional<uint64_t>) {});
    summary.lengthMs = sawMessage ? int64_t { summary.lastWhen } - firstWhen : 0;
    return summary;
}

std::unique_ptr<CaptureFileReader> CaptureFileReader::Follow(const QString& path)
{
    std::unique_ptr<CaptureFileReader> reader(new CaptureFileReader);
    reader->following_ = true;
    reader->file_.setFileName(path);
    if (!reader->file_.open(QIODevice::ReadOnly))
        return nullptr;
    return reader;
}

std::unique_ptr<CaptureFileReader> CaptureFileReader::Another() const
{
    std::unique_ptr<CaptureFileReader> other(new CaptureFileReader);
    other->file_.setFileName(file_.fileName());
    if (!other->file_.open(QIODevice::ReadOnly))
        return nullptr;
    other->header_ = header_;
    other->devices_ = devices_;
    other->deviceOfNumber_ = deviceOfNumber_;
    other->chunks_ = chunks_;
    other->pieces_ = pieces_;
    other->arriving_ = arriving_;
    other->count_ = count_;
    other->unknownDevice_ = unknownDevice_;
    other->following_ = following_;
    return other;
}

bool CaptureFileReader::Append(uint64_t offset, std::span<const uint8_t> block)
{
    if (block.size() < CF::kBlockHeaderSize || !HasBlockMagic(block.data())
        || static_cast<CF::BlockType>(block[4]) != CF::BlockType::Messages)
        return false;
    const uint32_t size = CF::Get<uint32_t>(block.data() + 8);
    if (size > block.size() - CF::kBlockHeaderSize)
        return false;
    TakeMessages(offset + CF::kBlockHeaderSize, block.subspan(CF::kBlockHeaderSize, size));
    return true;
}

bool CaptureFileReader::ReadAt(uint64_t at, void* into, size_t size) const
{
    // Blocks are mostly read in the order they follow one another (every
    // one as the file is opened, a list scrolled through): a small read reads
    // what follows it too, and the reads after it are served from that. No
    // more than 16 KB: a walk of headers alone (a summary) reads no more of a
    // file of large blocks than a buffered read of each header would.
    constexpr size_t kAhead = size_t { 16 } << 10;
    if (size == 0)
        return true;
    if (at >= aheadAt_ && size <= aheadSize_ && at - aheadAt_ <= aheadSize_ - size) {
        std::memcpy(into, ahead_.get() + (at - aheadAt_), size);
        return true;
    }
    if (size >= kAhead)
        return ReadDescriptorAt(file_.handle(), at, into, size) == size;
    if (!ahead_)
        ahead_ = std::make_unique_for_overwrite<uint8_t[]>(kAhead);
    aheadSize_ = ReadDescriptorAt(file_.handle(), at, ahead_.get(), kAhead);
    aheadAt_ = at;
    if (aheadSize_ < size)
        return false;
    std::memcpy(into, ahead_.get(), size);
    return true;
}

bool CaptureFileReader::ReadHead(std::array<uint8_t, CF::kHeaderSize>& head) const
{
    return ReadAt(0, head.data(), head.size()) && std::equal(CF::kMagic.begin(), CF::kMagic.end(), head.begin())
        && Crc32c(std::span(head.data(), CF::kHeaderChecksumAt)) == CF::Get<uint32_t>(head.data() + CF::kHeaderChecksumAt);
}

bool CaptureFileReader::ReadBlockHeader(uint64_t at, uint64_t fileSize, BlockHeader& header) const
{
    if (fileSize < CF::kBlockHeaderSize || at > fileSize - CF::kBlockHeaderSize || !ReadAt(at, header.data(), header.size()))
        return false;
    if (!HasBlockMagic(header.data()) || Crc32c(std::span(header.data(), CF::kBlockHeaderChecksumAt)) != CF::Get<uint32_t>(header.data() + CF::kBlockHeaderChecksumAt))
        return false;
    const uint32_t payload = CF::Get<uint32_t>(header.data() + 8);
    return payload % CF::kAlignment == 0 && payload <= fileSize - at - CF::kBlockHeaderSize;
}

std::optional<uint64_t> CaptureFileReader::NextBlockAfter(uint64_t at, uint64_t fileSize) const
{
    // Block headers begin 8-byte aligned: each boundary after the damage is looked at, a window at a time.
    constexpr uint64_t kWindow = uint64_t { 1 } << 20;
    std::vector<uint8_t> window;
    for (uint64_t from = CF::Padded(at + 1); from + CF::kBlockHeaderSize <= fileSize; from += kWindow) {
        const uint64_t size = std::min<uint64_t>(kWindow + CF::kBlockHeaderSize, fileSize - from);
        window.resize(size);
        if (!ReadAt(from, window.data(), window.size()))
            return std::nullopt;
        for (uint64_t k = 0; k + CF::kBlockHeaderSize <= size && k < kWindow; k += CF::kAlignment) {
            BlockHeader header;
            if (HasBlockMagic(window.data() + k) && ReadBlockHeader(from + k, fileSize, header))
                return from + k;
        }
    }
    return std::nullopt;
}

bool CaptureFileReader::ReadPayload(uint64_t at, uint32_t size, uint32_t checksum, std::vector<uint8_t>& out) const
{
    out.resize(size);
    if (!ReadAt(at, out.data(), out.size()))
        return false;
    return Crc32c(out) == checksum;
}

template <class Block, class Damaged>
void CaptureFileReader::WalkBlocks(uint64_t fileSize, Block&& block, Damaged&& damaged) const
{
    uint64_t at = CF::kHeaderSize;
    BlockHeader header;
    while (at < fileSize) {
        if (!ReadBlockHeader(at, fileSize, header)) {
            const std::optional<uint64_t> next = NextBlockAfter(at, fileSize);
            damaged(at, next);
            if (!next)
                return;
            at = *next;
            continue;
        }
        const uint64_t payloadAt = at + CF::kBlockHeaderSize;
        at = payloadAt + CF::Get<uint32_t>(header.data() + 8);
        if (!block(payloadAt, header))
            return;
    }
}

bool CaptureFileReader::Walk(QString& error)
{
    const auto fileSize = static_cast<uint64_t>(file_.size());
    std::array<uint8_t, CF::kHeaderSize> head {};
    if (!ReadAt(0, head.data(), head.size()) || !std::equal(CF::kMagic.begin(), CF::kMagic.end(), head.begin())) {
        error = QStringLiteral("it is not a capture file (it does not begin as one)");
        return false;
    }
    if (CF::Get<uint32_t>(head.data() + 8) != CF::kVersion) {
        error = QStringLiteral("it is a capture file of version %1, which this program does not know").arg(CF::Get<uint32_t>(head.data() + 8));
        return false;
    }
    if (Crc32c(std::span(head.data(), CF::kHeaderChecksumAt)) != CF::Get<uint32_t>(head.data() + CF::kHeaderChecksumAt)) {
        error = QStringLiteral("its header is damaged");
        return false;
    }
    header_ = HeaderOf(head);

    std::vector<uint8_t> payload;
    WalkBlocks(fileSize, [&](uint64_t payloadAt, const BlockHeader& header) {
        const auto type = static_cast<CF::BlockType>(header[4]);
        const uint32_t size = CF::Get<uint32_t>(header.data() + 8);
        if (!ReadPayload(payloadAt, size, CF::Get<uint32_t>(header.data() + 12), payload)) {
            lost_ << QStringLiteral("A damaged block at byte %1 was passed over.").arg(Number(payloadAt - CF::kBlockHeaderSize));
            return true;
        }
        switch (type) {
        case CF::BlockType::Device:
            if (const auto named = CaptureBlocks::ReadDevicePayload(payload); named && named->number <= 0xFFFF) {
                if (named->number >= deviceOfNumber_.size())
                    deviceOfNumber_.resize(named->number + 1, UINT32_MAX);
                deviceOfNumber_[named->number] = KeepDevice(named->identity);
            }
            break;
        case CF::BlockType::Messages: TakeMessages(payloadAt, payload); break;
        case CF::BlockType::Pause:
            if (size >= CF::kPauseSize)
                pauses_.push_back({ CF::Get<int64_t>(payload.data()), CF::Get<int32_t>(payload.data() + 8), CF::Get<int32_t>(payload.data() + 12),
                    CF::Get<uint64_t>(payload.data() + 16) });
            break;
        case CF::BlockType::End:
            if (size >= CF::kEndSize)
                end_ = CaptureBlocks::End { CF::Get<uint64_t>(payload.data()), CF::Get<uint64_t>(payload.data() + 8), CF::Get<int32_t>(payload.data() + 16),
                    CF::Get<uint32_t>(payload.data() + 20), CF::Get<int64_t>(payload.data() + 24) };
            break;
        }
        return true;
    }, [&](uint64_t at, std::optional<uint64_t> next) {
        if (next)
            lost_ << QStringLiteral("Bytes %1 to %2 of the file are damaged and were passed over.").arg(Number(at), Number(*next - 1));
        else
            lost_ << QStringLiteral("The file ends in a block cut short (%1 bytes): the program or the computer stopped while it was written, and what that block held is lost.")
                         .arg(Number(fileSize - at));
    });
    // A device named in a damaged block (or in none): its messages are shown from a device of its own.
    if (!lost_.isEmpty() || devices_.empty())
        unknownDevice_ = KeepDevice({ QStringLiteral("Unknown device (its name was lost)"), 1, {} });
    // Messages that were in blocks lost to damage.
    uint64_t expected = 0;
    for (const Chunk& chunk : chunks_) {
        if (chunk.firstNumber > expected)
            lost_ << QStringLiteral("Messages %1 to %2 were lost with the damaged part of the file.").arg(Number(expected + 1), Number(chunk.firstNumber));
        expected = chunk.firstNumber + chunk.messages;
    }
    if (end_ && end_->messages > expected)
        lost_ << QStringLiteral("Messages %1 to %2 were lost with the damaged part of the file.").arg(Number(expected + 1), Number(end_->messages));
    return true;
}

void CaptureFileReader::TakeMessages(uint64_t payloadAt, std::span<const uint8_t> payload)
{
    if (payload.size() < CF::kMessagesFixedSize)
        return;
    Chunk chunk;
    chunk.payloadAt = payloadAt;
    chunk.payloadSize = static_cast<uint32_t>(payload.size());
    chunk.firstNumber = CF::Get<uint64_t>(payload.data());
    chunk.messages = CF::Get<uint32_t>(payload.data() + 8);
    chunk.pieces = CF::Get<uint32_t>(payload.data() + 12);
    chunk.runs = CF::Get<uint32_t>(payload.data() + 16);
    chunk.bytes = CF::Get<uint32_t>(payload.data() + 20);
    chunk.rows = CF::Get<uint32_t>(payload.data() + 32);
    chunk.deviceTable = CF::Get<uint32_t>(payload.data() + 36);
    // A block whose counts do not fit its payload is no block this reader can trust.
    if (uint64_t { chunk.BytesAt() } + chunk.bytes > payload.size())
        return;
    // Numbers go up from block to block; a block that goes back is passed over.
    if (!chunks_.empty() && chunk.firstNumber < chunks_.back().firstNumber + chunks_.back().messages)
        return;
    chunk.firstId = count_;
    if (uint64_t { static_cast<uint64_t>(count_) } + chunk.messages > static_cast<uint64_t>(INT32_MAX))
        return;
    const int index = static_cast<int>(chunks_.size());
    chunks_.push_back(chunk);
    count_ += static_cast<int>(chunk.messages);

    const uint8_t* data = payload.data();
    if (chunk.messages > 0) {
        const int32_t first = CF::Get<int32_t>(data + chunk.RecordsAt());
        const int32_t last = CF::Get<int32_t>(data + chunk.RecordsAt() + (size_t { chunk.messages } - 1) * CF::kMessageRecordSize);
        if (!sawMessage_)
            firstWhen_ = first;
        sawMessage_ = true;
        lastWhen_ = last;
    }
    // This block's pieces, by the SysEx they go on.
    struct Found {
        int id;
        int holder; // the block its record is in
        Piece piece;
    };
    std::vector<Found> pieces;
    for (uint32_t k = 0; k < chunk.pieces; ++k) {
        const uint8_t* piece = data + chunk.PiecesAt() + size_t { k } * CF::kPieceRecordSize;
        const std::optional<int> of = ChunkOfNumber(CF::Get<uint64_t>(piece));
        const uint32_t sizeAndEnd = CF::Get<uint32_t>(piece + 12);
        const uint32_t bytesAt = CF::Get<uint32_t>(piece + 8);
        const uint32_t size = sizeAndEnd & CF::kLargestPiece;
        if (!of || uint64_t { bytesAt } + size > chunk.bytes)
            continue; // its SysEx began in a block that was lost
        const int id = chunks_[static_cast<size_t>(*of)].firstId + static_cast<int>(CF::Get<uint64_t>(piece) - chunks_[static_cast<size_t>(*of)].firstNumber);
        pieces.push_back({ id, *of, { index, bytesAt, size, static_cast<SysExEnd>(std::min<uint32_t>(sizeAndEnd >> 24, 3)) } });
    }
    // What is known of each SysEx this block goes on or shows: from the
    // blocks before, or from its record when it begins here.
    std::unordered_map<int, Arriving> seen;
    const auto knownOf = [&](int id, int holder) -> Arriving& {
        auto found = seen.find(id);
        if (found != seen.end())
            return found->second;
        Arriving known;
        if (const auto before = arriving_.find(id); before != arriving_.end())
            known = { before->second.bytes, before->second.rows };
        else if (holder == index)
            known = ArrivingFromRecord(data + chunk.RecordsAt() + size_t { static_cast<uint32_t>(id - chunk.firstId) } * CF::kMessageRecordSize, chunk);
        else
            known.open = false; // it ended, or what came before was lost
        // The bytes this block adds, up to a piece that ends it.
        for (bool open = known.open; const Found& found : pieces) {
            if (found.id != id || !open)
                continue;
            known.bytes += found.piece.size;
            open = found.piece.end == SysExEnd::Arriving;
        }
        return seen.emplace(id, known).first->second;
    };
    for (const Found& found : pieces)
        knownOf(found.id, found.holder);
    for (uint32_t k = 0; k < chunk.runs; ++k) {
        const uint8_t* run = data + chunk.RunsAt() + size_t { k } * CF::kRunRecordSize;
        const uint32_t firstRow = CF::Get<uint32_t>(run);
        const uint32_t end = k + 1 < chunk.runs ? CF::Get<uint32_t>(run + CF::kRunRecordSize) : chunk.rows;
        const std::optional<int> of = ChunkOfNumber(CF::Get<uint64_t>(run + 8));
        if (!of || end <= firstRow || end > chunk.rows)
            continue; // rows of a message that was lost
        const Chunk& holder = chunks_[static_cast<size_t>(*of)];
        const int id = holder.firstId + static_cast<int>(CF::Get<uint64_t>(run + 8) - holder.firstNumber);
        const auto count = static_cast<int>(end - firstRow);
        if (run[16] == 0) {
            rows_.AddMessages(id, std::min(count, count_ - id));
            continue;
        }
        // A row for each byte, believed only where the bytes it shows are
        // there and follow on from those shown before: a block lost in the
        // middle of a SysEx ends what is shown of it.
        Arriving& known = knownOf(id, *of);
        const auto part = uint64_t { CF::Get<uint32_t>(run + 4) };
        if (known.broken || part != known.rows || part + static_cast<uint64_t>(count) > known.bytes) {
            known.broken = true;
            continue;
        }
        rows_.AddParts(id, static_cast<int>(part), count);
        known.rows = part + static_cast<uint64_t>(count);
        known.shownHere = true;
    }
    // Pieces go on a SysEx still arriving, unless this block's rows of it did
    // not follow on from those before: they are past a gap.
    for (const Found& found : pieces) {
        Arriving& known = seen.at(found.id);
        if (!known.open || (known.broken && !known.shownHere))
            continue;
        pieces_[found.id].push_back(found.piece);
        known.open = found.piece.end == SysExEnd::Arriving;
    }
    for (const auto& [id, known] : seen) {
        if (known.open && !known.broken)
            arriving_[id] = known;
        else
            arriving_.erase(id);
    }
}

CaptureFileReader::Arriving CaptureFileReader::ArrivingFromRecord(const uint8_t* record, const Chunk& chunk)
{
    // As Decode reads it: a loss has no bytes, bytes out of the block none.
    Arriving known;
    const uint8_t kind = record[6] & ~CF::kSentBit;
    const uint32_t size = CF::Get<uint32_t>(record + 8);
    if (kind >= static_cast<uint8_t>(MessageKind::Loss))
        known.bytes = 0;
    else if (size <= CF::kInPlaceBytes || uint64_t { CF::Get<uint32_t>(record + 12) } + size <= chunk.bytes)
        known.bytes = size;
    known.open = kind == static_cast<uint8_t>(MessageKind::SysEx) && static_cast<SysExEnd>(record[7]) == SysExEnd::Arriving;
    return known;
}

std::optional<int> CaptureFileReader::ChunkOfNumber(uint64_t number) const
{
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), number, [](uint64_t wanted, const Chunk& chunk) { return wanted < chunk.firstNumber; });
    if (after == chunks_.begin())
        return std::nullopt;
    const auto found = std::prev(after);
    if (number >= found->firstNumber + found->messages)
        return std::nullopt;
    return static_cast<int>(found - chunks_.begin());
}

int CaptureFileReader::ChunkOfId(int id) const
{
    // Messages are mostly asked for one after another: in the block of the last one.
    if (lastChunk_ < chunks_.size()) {
        const Chunk& last = chunks_[lastChunk_];
        if (id >= last.firstId && id < last.firstId + static_cast<int>(last.messages))
            return static_cast<int>(lastChunk_);
    }
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), id, [](int wanted, const Chunk& chunk) { return wanted < chunk.firstId; });
    // Blocks of pieces alone hold no message: the last block that begins at or before it and holds some.
    auto found = std::prev(after);
    while (found != chunks_.begin() && found->messages == 0)
        --found;
    lastChunk_ = static_cast<size_t>(found - chunks_.begin());
    return static_cast<int>(lastChunk_);
}

const std::vector<uint8_t>& CaptureFileReader::Payload(int chunk) const
{
    ++uses_;
    if (cache_[lastCached_].chunk == chunk) {
        cache_[lastCached_].used = uses_;
        return cache_[lastCached_].payload;
    }
    for (Cached& cached : cache_) {
        if (cached.chunk == chunk) {
            cached.used = uses_;
            lastCached_ = static_cast<size_t>(&cached - cache_.data());
            return cached.payload;
        }
    }
    Cached& oldest = *std::min_element(cache_.begin(), cache_.end(), [](const Cached& a, const Cached& b) { return a.used < b.used; });
    const Chunk& found = chunks_[static_cast<size_t>(chunk)];
    oldest.chunk = chunk;
    oldest.used = uses_;
    lastCached_ = static_cast<size_t>(&oldest - cache_.data());
    oldest.payload.resize(found.payloadSize);
    // Read and checked once when the file was opened; a read that fails now gives zeros.
    if (!ReadAt(found.payloadAt, oldest.payload.data(), oldest.payload.size()))
        std::fill(oldest.payload.begin(), oldest.payload.end(), 0);
    return oldest.payload;
}

Message CaptureFileReader::At(int id) const
{
    return Decode(ChunkOfId(id), id);
}

int CaptureFileReader::Read(int from, int to, MessageBatch& batch) const
{
    if (from < 0 || from >= std::min(to, count_))
        return 0;
    const int index = ChunkOfId(from);
    const Chunk& chunk = chunks_[static_cast<size_t>(index)];
    const int end = std::min({ to, chunk.firstId + static_cast<int>(chunk.messages), from + MessageBatch::kSize });
    const auto recordOf = [&](int id) {
        return Payload(index).data() + chunk.RecordsAt() + size_t { static_cast<uint32_t>(id - chunk.firstId) } * CF::kMessageRecordSize;
    };
    const uint8_t* record = recordOf(from);
    int read = 0;
    for (int id = from; id < end; ++id, record += CF::kMessageRecordSize) {
        const uint8_t kind = record[6] & ~CF::kSentBit;
        const uint32_t size = CF::Get<uint32_t>(record + 8);
        if (kind < static_cast<uint8_t>(MessageKind::SysEx) && size <= CF::kInPlaceBytes) {
            // The most of a capture: a message whose bytes are in its record, made in place.
            Message& message = batch.Make(read);
            message.kind = static_cast<MessageKind>(kind);
            message.direction = (record[6] & CF::kSentBit) ? Direction::Sent : Direction::Received;
            message.when = CF::Get<int32_t>(record);
            message.device = LocalDevice(CF::Get<uint16_t>(record + 4));
            std::memcpy(batch.ShortBytes(read), record + 12, CF::kInPlaceBytes);
            message.bytes = { batch.ShortBytes(read), size };
            message.kind = KindOfRecord(message.kind, message.bytes);
            ++read;
            continue;
        }
        const Message message = Decode(index, id);
        batch.Put(read++, message);
        if (message.bytes.size() > MessageBatch::kShortBytes)
            break; // its bytes are in the block read, or put together from its pieces
        record = recordOf(id); // putting a SysEx together may have read other blocks in its place
    }
    return read;
}

Message CaptureFileReader::Decode(int index, int id) const
{
    const Chunk& chunk = chunks_[static_cast<size_t>(index)];
    const std::vector<uint8_t>& payload = Payload(index);
    const uint8_t* record = payload.data() + chunk.RecordsAt() + size_t { static_cast<uint32_t>(id - chunk.firstId) } * CF::kMessageRecordSize;
    Message message;
    message.when = CF::Get<int32_t>(record);
    message.device = LocalDevice(CF::Get<uint16_t>(record + 4));
    message.kind = static_cast<MessageKind>(std::min<uint8_t>(record[6] & ~CF::kSentBit, static_cast<uint8_t>(MessageKind::Loss)));
    message.direction = (record[6] & CF::kSentBit) ? Direction::Sent : Direction::Received;
    if (message.kind == MessageKind::Loss) {
        message.cause = static_cast<LossCause>(std::min<uint8_t>(record[7], static_cast<uint8_t>(LossCause::HandOverQueue)));
        return message;
    }
    if (message.IsSysEx())
        message.end = static_cast<SysExEnd>(std::min<uint8_t>(record[7], 3));
    const uint32_t size = CF::Get<uint32_t>(record + 8);
    std::span<const uint8_t> bytes;
    if (size <= CF::kInPlaceBytes) {
        bytes = { record + 12, size };
    } else {
        const uint32_t at = CF::Get<uint32_t>(record + 12);
        bytes = uint64_t { at } + size <= chunk.bytes ? std::span(payload.data() + chunk.BytesAt() + at, size) : std::span<const uint8_t> {};
    }
    // Only a SysEx goes on in later blocks.
    const auto pieces = message.IsSysEx() ? pieces_.find(id) : pieces_.end();
    if (pieces == pieces_.end()) {
        message.bytes = bytes;
        message.kind = KindOfRecord(message.kind, bytes);
        return message;
    }
    // A SysEx that went on in later blocks: put together from its pieces.
    assembled_.assign(bytes.begin(), bytes.end());
    for (const Piece& piece : pieces->second) {
        const Chunk& holder = chunks_[static_cast<size_t>(piece.chunk)];
        const std::vector<uint8_t>& more = Payload(piece.chunk);
        const uint8_t* from = more.data() + holder.BytesAt() + piece.at;
        assembled_.insert(assembled_.end(), from, from + piece.size);
        message.end = piece.end;
    }
    message.bytes = assembled_;
    message.kind = KindOfRecord(message.kind, message.bytes);
    return message;
}

std::optional<int> CaptureFileReader::Previous(int id, std::optional<uint32_t> device) const
{
    if (id <= 0 || id > count_)
        return std::nullopt;
    int index = ChunkOfId(id - 1);
    // Back through the message's own block, then the block's table of each device's last message before it.
    for (;;) {
        const Chunk& chunk = chunks_[static_cast<size_t>(index)];
        const std::vector<uint8_t>& payload = Payload(index);
        for (int k = std::min(id, chunk.firstId + static_cast<int>(chunk.messages)) - 1; k >= chunk.firstId; --k) {
            const uint8_t* record = payload.data() + chunk.RecordsAt() + size_t { static_cast<uint32_t>(k - chunk.firstId) } * CF::kMessageRecordSize;
            const bool loss = (record[6] & ~CF::kSentBit) == static_cast<uint8_t>(MessageKind::Loss);
            if (!loss && (!device || LocalDevice(CF::Get<uint16_t>(record + 4)) == *device))
                return k;
        }
        if (device) {
            for (uint32_t k = 0; k < chunk.deviceTable; ++k) {
                const uint8_t* entry = payload.data() + chunk.TableAt() + size_t { k } * CF::kDeviceEntrySize;
                if (LocalDevice(static_cast<uint16_t>(CF::Get<uint32_t>(entry))) != *device)
                    continue;
                const uint64_t number = CF::Get<uint64_t>(entry + 8);
                if (const std::optional<int> holder = ChunkOfNumber(number))
                    return chunks_[static_cast<size_t>(*holder)].firstId + static_cast<int>(number - chunks_[static_cast<size_t>(*holder)].firstNumber);
            }
            return std::nullopt;
        }
        if (index == 0)
            return std::nullopt;
        id = chunk.firstId;
        --index;
    }
}

int64_t CaptureFileReader::LengthMs() const
{
    return count_ > 0 ? int64_t { lastWhen_ } - firstWhen_ : 0;
}
