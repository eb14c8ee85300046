// Fuzz target: the capture-file reader (src/files/CaptureFileReader, the
// format in docs/capture-format.md) and its opening as a capture
// (OpenFileAsCapture), alone, with no window.
//
// The input's first byte says which capture file is made of the rest, and
// what is done with it: one file an input, so that each kind is made of a
// share of the inputs, and every check still runs on its share.
//   bits 0-1  0: the bytes after a sound file header;
//             1: the bytes as blocks whose checksums hold (each chunk a type
//                byte, a length byte and up to 255 bytes of payload), so
//                that what is inside a block is read too;
//             2, 3: a real capture, written by CaptureFileWriter as the live
//                capture writes it, of the bytes read as below
//   bit 2     the real capture was ended (else left open, as a crash leaves it)
//   bits 3-4  the real capture's damage: 0 none (it is opened as it was
//             written); 1 torn (cut off where the input says, as a crash or
//             a power cut leaves it); 2, 3 flipped (one byte the input
//             chooses changed, as damage on disk)
//   bits 5-6  how the file is opened, and what is done with it then: 0, 3
//             opened as the program opens it (its live state worked out,
//             its last row in the inspector); else opened by the reader
//             alone, then 1 copied (Save Capture As…), or 2 closed as a
//             start of the program closes one a crash left open (where it
//             was left open; else copied), and opened again
// For the real capture the bytes after the first are read as:
//   bytes 1-3  where the damage is, little-endian (modulo the file's size)
//   byte 4     what the flipped byte is XORed with (0: FF)
//   then 5 bytes a word: a control byte, then PortMidi's word, little-endian
//     bit 0      the device: "Fuzz Keys", or the second of two named "Twin"
//     bit 1      a display tick after it (what was gathered goes to the file)
//     bit 2      the device's messages were lost before it (PortMidi's queue overflowed)
//     bit 3      capture is paused while it comes
//     bits 4-7   milliseconds since the word before
//
// Beyond "no crash, no sanitizer report", every file is checked for what a
// user relies on:
//   - what opens can be read whole: every message and every row; opened as
//     the program opens it, the first rows' cells as the list shows them,
//     the inspector's last row and the live state too;
//   - its copy (Save Capture As…) or its closing (of a capture a crash left
//     open) holds the same rows;
//   - the real capture opens with the same rows and messages as were captured;
//   - torn or flipped, it opens (unless the damage is in its header) with
//     every row of the blocks before the damage, in order, and says what was
//     lost (nothing, where it was torn exactly between two blocks).
// Rows and messages are compared field by field, every one of them, with
// their devices by name; only the first rows are made into text.

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "TestMessages.h"
#include "capture/RowDetails.h"
#include "capture/StoredCapture.h"
#include "files/CaptureBlocks.h"
#include "files/CaptureFileReader.h"
#include "files/CaptureFileWriter.h"
#include "files/CaptureFolder.h"
#include "files/OpenedFile.h"

namespace {

namespace CF = CaptureFormat;

constexpr const char* kTarget = "capture_file_fuzz";
constexpr int kRowsShownAsText = 16; // enough to see every kind of row in a cell
const CF::Header kHeader { 1'765'000'000'000, 5000, 60 };

[[noreturn]] void Fail(const char* what)
{
    FuzzCheckFailed(kTarget, what);
}

[[noreturn]] void Fail(const char* what, const QString& path)
{
    FuzzCheckFailed(kTarget, qPrintable(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), QFileInfo(path).fileName())));
}

QByteArray Bytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Every row and message of a capture, to tell two captures apart: a device
// by its identity, as the numbers devices are kept under may differ.
struct Shown {
    std::vector<DeviceIdentity> devices;
    std::vector<DataRow> rows;
    std::vector<Message> messages; // their bytes in `bytes`, from `bytesAt`
    std::vector<size_t> bytesAt;
    std::vector<uint8_t> bytes;

    bool SameDevice(uint32_t device, const Shown& other, uint32_t otherDevice) const
    {
        static const DeviceIdentity none;
        const DeviceIdentity& a = device < devices.size() ? devices[device] : none;
        const DeviceIdentity& b = otherDevice < other.devices.size() ? other.devices[otherDevice] : none;
        return a.name == b.name && a.occurrence == b.occurrence && a.output == b.output;
    }
    // The first `count` rows are the same as the other's (which has as many).
    bool SameRows(const Shown& other, size_t count) const
    {
        if (rows.size() < count || other.rows.size() < count)
            return false;
        for (size_t k = 0; k < count; ++k) {
            const DataRow& a = rows[k];
            const DataRow& b = other.rows[k];
            if (a.when != b.when || a.kind != b.kind || a.status != b.status || a.data1 != b.data1 || a.data2 != b.data2
                || a.message != b.message || a.sent != b.sent || !SameDevice(a.device, other, b.device))
                return false;
        }
        return true;
    }
    bool SameRows(const Shown& other) const { return rows.size() == other.rows.size() && SameRows(other, rows.size()); }
    std::span<const uint8_t> BytesOf(size_t k) const
    {
        const size_t end = k + 1 < bytesAt.size() ? bytesAt[k + 1] : bytes.size();
        return std::span(bytes).subspan(bytesAt[k], end - bytesAt[k]);
    }
    bool SameMessages(const Shown& other) const
    {
        if (messages.size() != other.messages.size())
            return false;
        for (size_t k = 0; k < messages.size(); ++k) {
            const Message& a = messages[k];
            const Message& b = other.messages[k];
            if (a.kind != b.kind || a.direction != b.direction || a.when != b.when || (a.IsSysEx() && a.end != b.end)
                || (a.kind == MessageKind::Loss && a.cause != b.cause) || !SameDevice(a.device, other, b.device)
                || !std::ranges::equal(BytesOf(k), other.BytesOf(k)))
                return false;
        }
        return true;
    }
};

// Reads every row of `rows`, and every message unless `read` says rows only,
// failing where they do not hold together.
enum class Read { Everything, RowsOnly };
Shown ReadEvery(const CapturedRows& rows, Read read = Read::Everything)
{
    Shown shown;
    for (int device = 0; device < rows.DeviceCount(); ++device)
        shown.devices.push_back(rows.Device(static_cast<uint32_t>(device)));
    shown.rows.reserve(static_cast<size_t>(rows.Count()));
    rows.ForEachRow(0, rows.Count(), [&](int, const DataRow& row) { shown.rows.push_back(row); });
    if (static_cast<int>(shown.rows.size()) != rows.Count())
        Fail("a capture file's rows could not all be read");
    if (read == Read::RowsOnly)
        return shown;
    const MessageLog& messages = rows.Messages();
    shown.messages.reserve(static_cast<size_t>(messages.Count()));
    messages.ForEach(0, messages.Count(), [&](int, const Message& message) {
        // A SysEx begins with its F0, or is the rest of one whose start was
        // cleared away or paused through; it is never empty.
        if (message.IsSysEx() && message.bytes.empty())
            Fail("a SysEx read back without a byte");
        shown.bytesAt.push_back(shown.bytes.size());
        shown.bytes.insert(shown.bytes.end(), message.bytes.begin(), message.bytes.end());
        Message kept = message;
        kept.bytes = {};
        shown.messages.push_back(kept);
    });
    if (static_cast<int>(shown.messages.size()) != messages.Count())
        Fail("a capture file's messages could not all be read");
    return shown;
}

// What a capture file opened as: its rows and messages, and what it said of itself.
struct Opened {
    bool opened = false;
    QString error;
    QStringList lost;
    bool closed = false;
    Shown shown;
};

// Opens the file as the program opens it (OpenFileAsCapture) and reads it
// whole: its first rows as the list shows them, the inspector's last row,
// and the live state worked out on a thread of its own.
Opened OpenAsTheProgramDoes(const QString& path)
{
    Opened result;
    OpenedCapture opened = OpenFileAsCapture(path);
    result.opened = opened.capture != nullptr;
    result.error = opened.error;
    result.lost = opened.lost;
    result.closed = opened.closed;
    if (!opened.capture)
        return result;
    StoredCapture& capture = *opened.capture;
    result.shown = ReadEvery(capture.Rows());
    const CapturedRows& rows = capture.Rows();
    rows.ForEachRow(0, std::min(rows.Count(), kRowsShownAsText), [&](int, const DataRow& row) {
        for (int column = 0; column < kDataListColumns; ++column)
            (void)CellText(row, column, rows.DeviceName(row.device));
    });
    const RowView& view = capture.View();
    if (view.Count() > 0) {
        const RowDetails last = DetailsOfRow(rows, capture.Live(), view.Count() - 1);
        if (last.meaning.isEmpty())
            Fail("the inspector says nothing of a capture file's last row");
    }
    capture.WaitForLiveState();
    return result;
}

// Opens the file with the reader alone, without the live state the program
// works out on a thread of its own: its rows, and its messages unless
// `read` says rows only (enough to compare a copy or a closing with what was
// opened).
Opened OpenWithTheReader(const QString& path, Read read = Read::Everything)
{
    Opened result;
    std::shared_ptr<CaptureFileReader> reader = CaptureFileReader::Open(path, result.error);
    if (!reader)
        return result;
    result.opened = true;
    result.lost = reader->Lost();
    result.closed = reader->Closed();
    CapturedRows rows;
    for (const DeviceIdentity& device : reader->Devices())
        rows.InternDevice(device);
    rows.Hold(reader, reader->Rows());
    rows.Publish();
    result.shown = ReadEvery(rows, read);
    return result;
}

// How a capture file is opened, and what is done with it then.
enum class Then {
    Open, // opened as the program opens it
    Copy, // opened by the reader, then copied (Save Capture As…)
    Close, // opened by the reader, then closed as a start of the program closes one a crash left open (one that was closed is copied)
};

// Opens the capture file at `path` and reads it whole, as the program opens
// it or with the reader; its copy or its closing must hold the same rows.
Opened Examine(const QString& path, Then then)
{
    if (then == Then::Open)
        return OpenAsTheProgramDoes(path);
    const Opened opened = OpenWithTheReader(path);
    if (!opened.opened)
        return opened;
    if (then == Then::Copy || opened.closed) {
        const QString copy = path + QStringLiteral(".copy.kcap");
        QFile::remove(copy);
        if (CaptureFolder::Copy(path, copy).isEmpty()) {
            const Opened copied = OpenWithTheReader(copy, Read::RowsOnly);
            if (!copied.opened || !copied.closed || !copied.shown.SameRows(opened.shown))
                Fail("a copy of a capture file holds other rows", path);
        }
        return opened;
    }
    if (!CaptureFolder::CloseLeftOpen(path))
        Fail("a capture file left open could not be closed", path);
    const Opened closed = OpenWithTheReader(path, Read::RowsOnly);
    if (!closed.opened || !closed.closed || !closed.shown.SameRows(opened.shown))
        Fail("closing a capture file left open changed its rows", path);
    return opened;
}

QString Made(const QString& name, const QByteArray& bytes)
{
    const QString path = FuzzScratchFolder().filePath(name);
    if (!WriteFuzzFile(path, bytes))
        Fail("a capture file could not be made");
    return path;
}

// The bytes after a sound header.
void OpenRaw(std::span<const uint8_t> bytes, Then then)
{
    std::vector<uint8_t> file = CaptureBlocks::EncodeHeader(kHeader);
    file.insert(file.end(), bytes.begin(), bytes.end());
    if (!Examine(Made(QStringLiteral("raw.kcap"), Bytes(file)), then).opened)
        Fail("a capture file with a sound header did not open");
}

// The bytes as blocks whose checksums hold.
void OpenBlocks(std::span<const uint8_t> bytes, Then then)
{
    std::vector<uint8_t> file = CaptureBlocks::EncodeHeader(kHeader);
    const CF::BlockType types[] = { CF::BlockType::Device, CF::BlockType::Messages, CF::BlockType::Pause, CF::BlockType::End,
        CF::BlockType { 'X' } };
    uint32_t number = 0;
    for (size_t at = 0; at + 2 <= bytes.size();) {
        const auto type = types[bytes[at] % std::size(types)];
        const size_t length = std::min<size_t>(bytes[at + 1], bytes.size() - at - 2);
        CaptureBlocks::AppendBlock(file, type, number++, bytes.subspan(at + 2, length));
        at += 2 + length;
    }
    if (!Examine(Made(QStringLiteral("blocks.kcap"), Bytes(file)), then).opened)
        Fail("a capture file of sound blocks did not open");
}

// Where each block of a sound capture file begins, by its headers.
std::vector<qsizetype> BlockStarts(const QByteArray& file)
{
    std::vector<qsizetype> starts;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    for (auto at = static_cast<qsizetype>(CF::kHeaderSize); at + static_cast<qsizetype>(CF::kBlockHeaderSize) <= file.size();) {
        starts.push_back(at);
        at += static_cast<qsizetype>(CF::kBlockHeaderSize) + static_cast<qsizetype>(CF::Get<uint32_t>(bytes + at + 8));
    }
    return starts;
}

// How many rows the messages blocks of a sound capture file before `end` show, by what each says it shows.
size_t RowsBefore(const QByteArray& file, const std::vector<qsizetype>& starts, qsizetype end)
{
    constexpr size_t kRowsAt = 32; // in a messages block's payload
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    size_t rows = 0;
    for (const qsizetype start : starts)
        if (start < end && static_cast<CF::BlockType>(bytes[start + 4]) == CF::BlockType::Messages)
            rows += CF::Get<uint32_t>(bytes + start + CF::kBlockHeaderSize + kRowsAt);
    return rows;
}

enum class Damage { None, Tear, Flip };

// The real capture: the input's words captured and written as the live
// capture is, then opened as written, or torn or flipped first.
void WriteTearAndFlip(std::span<const uint8_t> data, bool ended, Damage damage, Then then)
{
    if (data.size() < 4)
        return;
    const uint32_t where = data[0] | data[1] << 8 | uint32_t { data[2] } << 16;
    const auto change = static_cast<char>(data[3] == 0 ? 0xFF : data[3]);

    const QString path = FuzzScratchFolder().filePath(QStringLiteral("written.kcap"));
    QFile::remove(path);
    WordsCapture live;
    // One writer for every input, as the program keeps one for every capture
    // (a thread for each would cost more than the rest of an input).
    static const CapturedRows* named = nullptr;
    static CaptureFileWriter writer([](uint32_t device) { return named->Device(device); }, {});
    named = &live.rows;
    live.stage.Connect(writer);
    writer.Start({ path, kHeader });
    // A second device of a name, heard before the first: its file says which it is.
    const uint32_t devices[2] = { live.Device(QStringLiteral("Fuzz Keys")), live.Device(QStringLiteral("Twin"), 2) };
    live.Device(QStringLiteral("Twin"));
    int32_t now = kHeader.clockAtStart;
    const auto tick = [&] {
        live.rows.Publish();
        writer.Flush();
    };
    for (size_t at = 4; at + 5 <= data.size(); at += 5) {
        const uint8_t control = data[at];
        const uint32_t device = devices[control & 1];
        now += control >> 4;
        if (control & 4)
            live.Overflow(device, now);
        if (control & 8)
            live.stage.Pause(true);
        live.Word(device, now, data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16 | uint32_t { data[at + 4] } << 24);
        if (control & 8) {
            live.stage.Pause(false);
            writer.Paused({ kHeader.startedMs + now - kHeader.clockAtStart, now, 1, 0 });
        }
        if (control & 2)
            tick();
    }
    tick();
    if (ended)
        writer.Stop();
    else
        writer.WaitUntilWritten(); // as a crash leaves it: no end
    if (!writer.Failure().isEmpty())
        Fail("a capture could not be written");
    (void)writer.TakeWritten(); // what the live capture would read back: nothing here
    live.stage.Disconnect(writer);
    const Shown captured = ReadEvery(live.rows);

    if (damage == Damage::None) {
        // One left open is still the writer's (it would end it at the next
        // Start): a crash leaves it to nobody, as its copy here is.
        const Opened opened = Examine(ended ? path : Made(QStringLiteral("left-open.kcap"), ReadFuzzFile(path)), then);
        if (!opened.opened || opened.closed != ended || !opened.lost.isEmpty())
            Fail("a capture written whole did not open whole");
        if (!opened.shown.SameRows(captured))
            Fail("a capture written and opened again shows other rows");
        if (!opened.shown.SameMessages(captured))
            Fail("a capture written and opened again holds other messages");
        return;
    }

    const QByteArray whole = ReadFuzzFile(path);
    QByteArray damaged;
    qsizetype at = 0;
    if (damage == Damage::Flip) {
        at = static_cast<qsizetype>(where % static_cast<uint32_t>(whole.size()));
        damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ change);
    } else {
        at = static_cast<qsizetype>(where % static_cast<uint32_t>(whole.size() + 1));
        damaged = whole.left(at);
    }
    const QString hurtPath = Made(QStringLiteral("damaged.kcap"), damaged);
    if (at < static_cast<qsizetype>(CF::kMagic.size())) {
        // No capture file any more by its first bytes (the program would try
        // it as a MIDI file, whose reader has a target of its own): the
        // capture reader must refuse it, saying why.
        const Opened refused = OpenWithTheReader(hurtPath);
        if (refused.opened || refused.error.isEmpty())
            Fail("a capture file damaged in its magic opened, or said nothing of why not");
        return;
    }
    const Opened hurt = Examine(hurtPath, then);
    if (at < static_cast<qsizetype>(CF::kHeaderSize)) {
        if (hurt.opened || hurt.error.isEmpty())
            Fail("a capture file damaged in its header opened, or said nothing of why not");
        return;
    }
    if (!hurt.opened)
        Fail("a capture file damaged after its header did not open");
    const std::vector<qsizetype> starts = BlockStarts(whole);
    const bool between = damage == Damage::Tear && (at == whole.size() || std::find(starts.begin(), starts.end(), at) != starts.end());
    if (hurt.lost.isEmpty() != between)
        Fail(between ? "a capture file torn between two blocks says something was lost"
                     : "a damaged capture file does not say what was lost");
    // The blocks before the damage show whole, in order, as they were
    // captured; those that begin after it may show too, but only after these.
    const auto after = std::upper_bound(starts.begin(), starts.end(), at);
    const qsizetype sound = after == starts.begin() ? static_cast<qsizetype>(CF::kHeaderSize) : *std::prev(after);
    if (!hurt.shown.SameRows(captured, RowsBefore(whole, starts, sound)))
        Fail("a damaged capture file does not show every row of the blocks before the damage");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv); // the capture's live state comes back through its event queue
    (void)FuzzScratchFolder(); // made once, not in the first input's time
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    constexpr Then kThen[] = { Then::Open, Then::Copy, Then::Close, Then::Open };
    const Then then = kThen[data[0] >> 5 & 3];
    switch (data[0] & 3) {
    case 0: OpenRaw(rest, then); break;
    case 1: OpenBlocks(rest, then); break;
    default: {
        constexpr Damage kDamage[] = { Damage::None, Damage::Tear, Damage::Flip, Damage::Flip };
        WriteTearAndFlip(rest, data[0] & 4, kDamage[data[0] >> 3 & 3], then);
        break;
    }
    }
    return 0;
}
