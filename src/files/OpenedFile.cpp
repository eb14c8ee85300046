#include "files/OpenedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <queue>
#include <vector>

#include "capture/StoredCapture.h"
#include "decode/MidiParser.h"
#include "files/CaptureFileReader.h"
#include "files/MidiFileReader.h"

namespace {

constexpr qint64 kMegabyte = qint64 { 1024 } * 1024;

QString HexByte(uint8_t byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// One track's messages as the parser gave them, in order, with their times:
// whole messages and the pieces of SysEx messages.
class TrackMessages : public MidiParser::Output {
public:
    struct Piece {
        int32_t when;
        uint32_t offset; // in bytes_
        uint32_t size;
        MessageKind kind;
        bool begins;  // a SysEx's first piece
        SysExEnd end; // a SysEx's state after the piece
    };

    // What comes next is fed at `when`.
    void At(int32_t when) { when_ = when; }
    void Whole(MessageKind kind, std::span<const uint8_t> bytes) override { Add(kind, bytes, false, SysExEnd::Ended); }
    void SysEx(std::span<const uint8_t> bytes, bool begins, SysExEnd end) override { Add(MessageKind::SysEx, bytes, begins, end); }

    const std::vector<Piece>& Pieces() const { return pieces_; }
    std::span<const uint8_t> BytesOf(const Piece& piece) const { return { bytes_.data() + piece.offset, piece.size }; }
    // Where the message that begins at piece `first` ends: a SysEx goes on,
    // with the real-time messages between its bytes, until its last piece.
    size_t MessageEnd(size_t first) const
    {
        size_t at = first;
        if (pieces_[at].kind == MessageKind::SysEx)
            while (pieces_[at].end == SysExEnd::Arriving && at + 1 < pieces_.size())
                ++at;
        return at + 1;
    }

private:
    void Add(MessageKind kind, std::span<const uint8_t> bytes, bool begins, SysExEnd end)
    {
        pieces_.push_back({ when_, static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(bytes.size()), kind, begins, end });
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    int32_t when_ = 0;
    std::vector<Piece> pieces_;
    std::vector<uint8_t> bytes_;
};

// Gives the tracks' messages to the capture in time order; at equal times
// the earlier track first. A SysEx keeps the time of its start, and its
// pieces (with what came between them) stay together, as they arrived.
void GiveInTimeOrder(const std::vector<TrackMessages>& tracks, const std::vector<uint32_t>& devices, StoredCapture& capture)
{
    struct Cursor {
        int32_t when;
        size_t track;
        bool operator>(const Cursor& other) const { return when != other.when ? when > other.when : track > other.track; }
    };
    std::vector<size_t> next(tracks.size(), 0);
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> due;
    for (size_t track = 0; track < tracks.size(); ++track) {
        if (!tracks[track].Pieces().empty())
            due.push({ tracks[track].Pieces().front().when, track });
    }
    MessageStage& stage = capture.Stage();
    int sysEx = -1;
    while (!due.empty()) {
        const Cursor cursor = due.top();
        due.pop();
        const TrackMessages& messages = tracks[cursor.track];
        size_t& at = next[cursor.track];
        const int32_t when = messages.Pieces()[at].when;
        for (const size_t end = messages.MessageEnd(at); at < end; ++at) {
            const TrackMessages::Piece& piece = messages.Pieces()[at];
            Message message;
            message.kind = piece.kind;
            message.end = piece.end;
            message.when = piece.kind == MessageKind::SysEx ? when : piece.when;
            message.device = devices[cursor.track];
            message.bytes = messages.BytesOf(piece);
            if (piece.kind != MessageKind::SysEx)
                stage.Take(message);
            else if (piece.begins)
                sysEx = stage.Take(message);
            else
                stage.Grow(sysEx, message.bytes, piece.end);
        }
        if (at < messages.Pieces().size())
            due.push({ messages.Pieces()[at].when, cursor.track });
    }
}

QString ReadMidi(QByteArrayView data, StoredCapture& capture)
{
    std::vector<TrackMessages> tracks;
    std::vector<MidiParser> parsers;
    MidiFileLayout layout;
    int32_t last = 0;
    QString error = ReadMidiFile(data, layout, [&](const MidiFileEvent& event) {
        const auto index = static_cast<size_t>(event.track);
        if (index >= tracks.size()) {
            tracks.resize(index + 1);
            parsers.resize(index + 1);
        }
        TrackMessages& track = tracks[index];
        track.At(event.when);
        static constexpr uint8_t kSysExStart[] { 0xF0 };
        if (event.kind == MidiFileEvent::Kind::SysEx)
            parsers[index].Feed(kSysExStart, track); // a SysEx event holds the bytes after its F0
        parsers[index].Feed({ event.bytes, event.size }, track);
        last = std::max(last, event.when);
    });
    if (!error.isEmpty())
        return error;
    // A track is a device of its own, also where two tracks have one name.
    std::vector<uint32_t> devices;
    QHash<QString, int> tracksOfName;
    for (size_t index = 0; index < tracks.size(); ++index) {
        tracks[index].At(last);
        parsers[index].Finish(tracks[index]);
        const QString& named = layout.trackNames.value(static_cast<qsizetype>(index));
        const QString name = named.isEmpty() ? QStringLiteral("Track %1").arg(index + 1) : named;
        devices.push_back(capture.Rows().InternDevice(name, ++tracksOfName[name]));
    }
    GiveInTimeOrder(tracks, devices, capture);
    return {};
}

QString ReadSysEx(QByteArrayView data, const QString& fileName, StoredCapture& capture)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const auto size = static_cast<size_t>(data.size());
    // Checked whole first: F0 … F7, again and again, and nothing else.
    bool inside = false;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = bytes[i];
        if (!inside && byte != 0xF0)
            return QStringLiteral("byte %1 (%2) stands outside any SysEx message").arg(i).arg(HexByte(byte));
        if (!inside) {
            inside = true;
            start = i;
        } else if (byte == 0xF7) {
            inside = false;
        } else if (byte >= 0x80) {
            return QStringLiteral("the SysEx message at byte %1 is cut short by %2 at byte %3").arg(start).arg(HexByte(byte)).arg(i);
        }
    }
    if (inside)
        return QStringLiteral("it ends inside the SysEx message at byte %1, before its F7").arg(start);
    std::vector<TrackMessages> track(1);
    MidiParser parser;
    parser.Feed({ bytes, size }, track.front());
    GiveInTimeOrder(track, { capture.Rows().InternDevice(fileName) }, capture);
    return {};
}

} // namespace

OpenedCapture CaptureFromFileBytes(QByteArrayView data, const QString& fileName)
{
    OpenedCapture opened;
    opened.capture = std::make_unique<StoredCapture>();
    const bool sysEx = !data.isEmpty() && static_cast<uint8_t>(data[0]) == 0xF0;
    const bool midi = data.startsWith("MThd") || data.startsWith("RIFF");
    QString error;
    if (data.isEmpty())
        error = QStringLiteral("it is empty");
    else if (!sysEx && !midi)
        error = QStringLiteral("it is neither a MIDI file nor a SysEx file (it begins with neither \"MThd\" nor F0)");
    else
        error = sysEx ? ReadSysEx(data, fileName, *opened.capture) : ReadMidi(data, *opened.capture);
    if (!error.isEmpty()) {
        opened.capture.reset();
        opened.error = error;
        return opened;
    }
    opened.capture->Publish();
    return opened;
}

OpenedCapture OpenFileAsCapture(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto failed = [&](const QString& why) { return OpenedCapture { nullptr, QStringLiteral("%1 could not be opened: %2.").arg(name, why), {}, true }; };
    // Known before it is opened: opening a FIFO waits for a writer, and a
    // device (/dev/zero) never ends. A missing file is said by the open.
    const QFileInfo kind(path);
    if (kind.isDir())
        return failed(QStringLiteral("it is a folder"));
    if (kind.exists() && !kind.isFile())
        return failed(QStringLiteral("it is not a regular file (a pipe, a device or a socket), and only files are read"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const QByteArray start = file.peek(static_cast<qint64>(CaptureFormat::kMagic.size()));
    if (start == QByteArray(reinterpret_cast<const char*>(CaptureFormat::kMagic.data()), static_cast<qsizetype>(CaptureFormat::kMagic.size()))) {
        // A capture file: read as it is shown, not all at once.
        QString error;
        std::shared_ptr<CaptureFileReader> reader = CaptureFileReader::Open(path, error);
        if (!reader)
            return failed(error);
        OpenedCapture opened;
        opened.capture = std::make_unique<StoredCapture>();
        for (const DeviceIdentity& device : reader->Devices())
            opened.capture->Rows().InternDevice(device);
        opened.lost = reader->Lost();
        opened.capture->SetStarted(reader->Header());
        opened.closed = reader->Closed();
        const RowIndex rows = reader->Rows();
        const std::shared_ptr<const CaptureFileReader> shared = std::move(reader);
        opened.capture->Hold(shared, rows, [shared]() -> std::unique_ptr<const MessageArchive> { return shared->Another(); });
        opened.capture->Publish();
        return opened;
    }
    const auto tooLarge = [&](qint64 size) {
        return failed(QStringLiteral("it is %1 MB, larger than any MIDI file (at most %2 MB are opened)")
                          .arg(size / kMegabyte)
                          .arg(kLargestMidiFile / kMegabyte));
    };
    if (file.size() > kLargestMidiFile)
        return tooLarge(file.size());
    // Never more than the limit, whatever the size said: a file may grow while it is read.
    const QByteArray data = file.read(kLargestMidiFile + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (data.size() > kLargestMidiFile)
        return tooLarge(qMax(file.size(), qint64 { data.size() }));
    OpenedCapture opened = CaptureFromFileBytes(data, name);
    if (!opened.error.isEmpty())
        opened.error = failed(opened.error).error;
    return opened;
}
