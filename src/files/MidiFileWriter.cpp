#include "files/MidiFileWriter.h"

#include <QByteArray>
#include <QLocale>
#include <algorithm>
#include <map>
#include <vector>

#include "capture/RowView.h"
#include "files/StandardMidiFile.h"

namespace SMF = StandardMidiFile;

namespace {

constexpr int kTicksPerQuarter = 500;
constexpr uint32_t kTempo = 500000; // 120 beats a minute: with 500 ticks a quarter, a tick a millisecond
static_assert(kTempo / kTicksPerQuarter == 1000);
constexpr int32_t kDayMs = 24 * 60 * 60 * 1000; // an SMPTE time stays within a day
constexpr int kSubframesPerMs = 3;              // at 30 frames a second, 100 subframes a frame
constexpr int kProgressEvery = 16384;

void PutVariableLength(QByteArray& out, uint32_t value)
{
    char bytes[SMF::kMaxVariableLengthBytes];
    int count = 0;
    do {
        bytes[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < SMF::kMaxVariableLengthBytes);
    while (count > 1)
        out += static_cast<char>(bytes[--count] | 0x80);
    out += bytes[0];
}

void PutBigEndian(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutMeta(QByteArray& out, uint8_t type, const QByteArray& data)
{
    out += static_cast<char>(SMF::kMetaEvent);
    out += static_cast<char>(type);
    PutVariableLength(out, static_cast<uint32_t>(data.size()));
    out += data;
}

// One device's track, built as its rows come.
struct Track {
    QByteArray events;
    int32_t lastTick = 0;

    void Delta(int32_t tick)
    {
        tick = std::max(tick, lastTick);
        // A silence longer than one delta time can say (some 74 hours) is
        // carried by empty text events, which no reader plays.
        while (static_cast<uint32_t>(tick - lastTick) > SMF::kLargestVariableLength) {
            PutVariableLength(events, SMF::kLargestVariableLength);
            PutMeta(events, SMF::kTextEvent, {});
            lastTick += static_cast<int32_t>(SMF::kLargestVariableLength);
        }
        PutVariableLength(events, static_cast<uint32_t>(tick - lastTick));
        lastTick = tick;
    }
};

// Turns the shown rows into tracks, counting what it leaves out. Counting
// alone (no `encode`) makes no bytes.
class TrackBuilder {
public:
    TrackBuilder(const RowView& rows, bool encode)
        : rows_(rows)
        , encode_(encode)
    {
    }

    bool Build(int count, const std::function<bool(int)>& progress);
    const MidiFileLeftOut& LeftOut() const { return leftOut_; }
    int32_t OffsetMs() const { return offset_; }
    // The device tracks in the order they first showed, with their devices.
    const std::vector<std::pair<uint32_t, Track>>& Tracks() const { return tracks_; }

private:
    Track& TrackOf(uint32_t device);
    void Add(const DataRow& row, int viewRow);
    void AddSysEx(Track& track, const Message& message);

    const RowView& rows_;
    bool encode_;
    MidiFileLeftOut leftOut_;
    int32_t offset_ = -1;
    std::vector<std::pair<uint32_t, Track>> tracks_;
    std::map<uint32_t, size_t> trackOf_;
};

Track& TrackBuilder::TrackOf(uint32_t device)
{
    const auto [at, added] = trackOf_.try_emplace(device, tracks_.size());
    if (added)
        tracks_.emplace_back(device, Track {});
    return tracks_[at->second].second;
}

void TrackBuilder::AddSysEx(Track& track, const Message& message)
{
    if (!message.Complete()) {
        ++leftOut_.cutShortSysEx;
        return;
    }
    if (!encode_)
        return;
    track.Delta(message.when - std::max(offset_, 0));
    track.events += static_cast<char>(SMF::kSysExEvent);
    const std::span<const uint8_t> afterStart = message.bytes.subspan(1);
    PutVariableLength(track.events, static_cast<uint32_t>(afterStart.size()));
    track.events.append(reinterpret_cast<const char*>(afterStart.data()), static_cast<qsizetype>(afterStart.size()));
}

void TrackBuilder::Add(const DataRow& row, int viewRow)
{
    Track& track = TrackOf(row.device);
    const bool startsAMessage = row.kind == RowKind::Message || row.kind == RowKind::SysExStart;
    if (offset_ < 0 && startsAMessage)
        offset_ = row.when < kDayMs ? std::max(row.when, 0) : 0;
    switch (row.kind) {
    case RowKind::SysExStart:
    case RowKind::SysExByte:
    case RowKind::SysExEnd:
        // A SysEx is written whole, at its first row.
        if (rows_.Rows().PlaceOf(rows_.CapturedIndex(viewRow)).part == 0)
            AddSysEx(track, rows_.Rows().Messages().At(row.message));
        return;
    case RowKind::Overflow:
        ++leftOut_.overflowRows;
        if (encode_) {
            track.Delta(track.lastTick);
            PutMeta(track.events, SMF::kMarker, rows_.Text(viewRow, 2).toUtf8());
        }
        return;
    case RowKind::Message: break;
    }
    const Message message = rows_.Rows().Messages().At(row.message);
    if (message.kind == MessageKind::Stray) {
        ++leftOut_.strayMessages;
        return;
    }
    if (message.kind != MessageKind::Channel) {
        ++leftOut_.systemMessages;
        return;
    }
    if (!encode_)
        return;
    track.Delta(row.when - std::max(offset_, 0));
    track.events.append(reinterpret_cast<const char*>(message.bytes.data()), static_cast<qsizetype>(message.bytes.size()));
}

bool TrackBuilder::Build(int count, const std::function<bool(int)>& progress)
{
    for (int from = 0; from < count; from += kProgressEvery) {
        const int to = std::min(count, from + kProgressEvery);
        rows_.ForEachShown(from, to, [this](int viewRow, const DataRow& row) { Add(row, viewRow); });
        if (progress && to % kProgressEvery == 0 && !progress(to))
            return false;
    }
    return true;
}

QByteArray Chunk(const std::array<char, 4>& type, const QByteArray& body)
{
    QByteArray chunk(type.data(), 4);
    PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    return chunk + body;
}

QByteArray EndOfTrack()
{
    QByteArray end(1, '\0');
    end += static_cast<char>(SMF::kMetaEvent);
    end += static_cast<char>(SMF::kEndOfTrack);
    end += '\0';
    return end;
}

QByteArray TempoTrack(int32_t offsetMs)
{
    QByteArray events;
    if (offsetMs > 0) {
        const int64_t subframes = int64_t { offsetMs } * kSubframesPerMs;
        const int64_t seconds = subframes / 3000;
        QByteArray offset;
        offset += static_cast<char>(3 << SMF::kSmpteRateShift | static_cast<int>(seconds / 3600));
        offset += static_cast<char>(seconds / 60 % 60);
        offset += static_cast<char>(seconds % 60);
        offset += static_cast<char>(subframes % 3000 / 100);
        offset += static_cast<char>(subframes % 100);
        events += '\0';
        PutMeta(events, SMF::kSmpteOffset, offset);
    }
    QByteArray tempo;
    PutBigEndian(tempo, kTempo, 3);
    events += '\0';
    PutMeta(events, SMF::kSetTempo, tempo);
    return Chunk(SMF::kTrackType, events + EndOfTrack());
}

} // namespace

QString MidiFileLeftOut::Note() const
{
    QStringList parts;
    if (systemMessages == 1)
        parts << QStringLiteral("1 system message (clock, start, stop, time code and the like) is left out: a MIDI file keeps time by its own tempo.");
    else if (systemMessages > 1)
        parts << QStringLiteral("%1 system messages (clock, start, stop, time code and the like) are left out: a MIDI file keeps time by its own tempo.")
                     .arg(QLocale(QLocale::English).toString(systemMessages));
    if (cutShortSysEx == 1)
        parts << QStringLiteral("1 SysEx message that was cut short or is still arriving is left out.");
    else if (cutShortSysEx > 1)
        parts << QStringLiteral("%1 SysEx messages that were cut short or are still arriving are left out.")
                     .arg(QLocale(QLocale::English).toString(cutShortSysEx));
    if (strayMessages == 1)
        parts << QStringLiteral("1 row of bytes that made no message is left out.");
    else if (strayMessages > 1)
        parts << QStringLiteral("%1 rows of bytes that made no message are left out.").arg(QLocale(QLocale::English).toString(strayMessages));
    if (overflowRows == 1)
        parts << QStringLiteral("1 Buffer Overflow row is kept as a marker only.");
    else if (overflowRows > 1)
        parts << QStringLiteral("%1 Buffer Overflow rows are kept as markers only.").arg(QLocale(QLocale::English).toString(overflowRows));
    return parts.join(QLatin1Char(' '));
}

MidiFileLeftOut LeftOutOfMidiFile(const RowView& rows, int count)
{
    TrackBuilder builder(rows, false);
    builder.Build(count, {});
    return builder.LeftOut();
}

bool WriteMidiFile(const RowView& rows, int count, QIODevice& out, const std::function<bool(int)>& progress)
{
    TrackBuilder builder(rows, true);
    if (!builder.Build(count, progress))
        return false;
    QByteArray header;
    PutBigEndian(header, SMF::kSimultaneousTracks, 2);
    PutBigEndian(header, static_cast<uint32_t>(builder.Tracks().size() + 1), 2);
    PutBigEndian(header, kTicksPerQuarter, 2);
    if (out.write(Chunk(SMF::kHeaderType, header) + TempoTrack(builder.OffsetMs())) < 0)
        return false;
    for (const auto& [device, track] : builder.Tracks()) {
        QByteArray events;
        events += '\0';
        PutMeta(events, SMF::kTrackName, rows.Rows().DeviceLabel(device).toUtf8());
        events += track.events;
        events += EndOfTrack();
        const QByteArray chunk = Chunk(SMF::kTrackType, events);
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return !progress || progress(count);
}
