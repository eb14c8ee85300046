// Fuzz target: the capture-file reader (src/files/CaptureFileReader, the
// format in docs/capture-format.md) and its opening as a capture
// (OpenFileAsCapture), alone, with no window.
//
// Each input makes capture files three ways:
//   - its bytes after a sound file header;
//   - its bytes as blocks whose checksums hold (each chunk a type byte, a
//     length byte and up to 255 bytes of payload), so that what is inside
//     a block is read too;
//   - a real capture, written by CaptureFileWriter as the live capture
//     writes it, of the input read as below, then torn (cut off where the
//     input says, as a crash or a power cut leaves it) or flipped (one byte
//     the input chooses changed, as damage on disk).
// For the real capture the input is read as:
//   byte 0     bit 0: the capture was ended (else left open, as a crash
//              leaves it); bit 1: the damage is a flipped byte (else a tear)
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
//   - what opens can be read whole: every message and every row, the
//     inspector's last row;
//   - a copy (Save Capture As…) and a closing (of a capture a crash left
//     open) hold the same rows;
//   - the real capture opens with the same rows and messages as were captured;
//   - torn or flipped, it opens (unless the damage is in its header) with
//     every row of the blocks before the damage, in order, and says what was
//     lost (nothing, where it was torn exactly between two blocks).

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MessageText.h"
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
constexpr int kRowsCompared = 128; // rows and messages compared as text: enough to see every kind, however long the capture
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

// The rows as the list shows them, a line each (the first few hundred).
QStringList RowLines(const CapturedRows& rows)
{
    QStringList lines;
    rows.ForEachRow(0, std::min(rows.Count(), kRowsCompared), [&](int, const DataRow& row) {
        QStringList cells;
        for (int column = 0; column < kDataListColumns; ++column)
            cells << CellText(row, column, rows.DeviceName(row.device));
        lines << cells.join(QLatin1Char('|'));
    });
    return lines;
}

// Reads every row and message of a capture opened from a file, and asks the
// inspector of its last row, failing where it does not hold together.
void ReadWhole(StoredCapture& capture)
{
    const RowView& view = capture.View();
    const MessageLog& messages = capture.Rows().Messages();
    int seen = 0;
    messages.ForEach(0, messages.Count(), [&](int, const Message& message) {
        ++seen;
        // A SysEx begins with its F0, or is the rest of one whose start was
        // cleared away or paused through; it is never empty.
        if (message.IsSysEx() && message.bytes.empty())
            Fail("a SysEx read back without a byte");
    });
    if (seen != messages.Count())
        Fail("a capture file's messages could not all be read");
    int rowCount = 0;
    capture.Rows().ForEachRow(0, capture.Rows().Count(), [&](int, const DataRow&) { ++rowCount; });
    if (rowCount != capture.Rows().Count())
        Fail("a capture file's rows could not all be read");
    if (view.Count() > 0) {
        const RowDetails last = DetailsOfRow(capture.Rows(), capture.Live(), view.Count() - 1);
        if (last.meaning.isEmpty())
            Fail("the inspector says nothing of a capture file's last row");
    }
    capture.WaitForLiveState();
}

// The messages as text (the first few hundred).
QStringList MessagesOf(const CapturedRows& rows)
{
    QStringList lines;
    const MessageLog& messages = rows.Messages();
    messages.ForEach(0, std::min(messages.Count(), kRowsCompared),
        [&](int, const Message& message) { lines << MessageText(message, rows.DeviceLabel(message.device)); });
    return lines;
}

// What a capture file opened as: its rows and messages as text (the first
// few hundred), and what it said of itself.
struct Opened {
    bool opened = false;
    QString error;
    QStringList lost;
    bool closed = false;
    QStringList rows;
    QStringList messages;
    int rowCount = 0;
    int messageCount = 0;

    void Take(const CapturedRows& captured)
    {
        rows = RowLines(captured);
        messages = MessagesOf(captured);
        rowCount = captured.Count();
        messageCount = captured.Messages().Count();
    }
};

// Opens the file as the program opens it (OpenFileAsCapture) and reads it whole.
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
    ReadWhole(*opened.capture);
    result.Take(opened.capture->Rows());
    return result;
}

// Opens the file with the reader alone: its rows and messages, without the
// live state the program works out on a thread of its own, to compare a
// file with another quickly.
Opened OpenWithTheReader(const QString& path)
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
    result.Take(rows);
    return result;
}

// Opens the capture file at `path` as the program does and reads it whole;
// a copy and, where it was left open, a closing must hold the same rows.
Opened Examine(const QString& path)
{
    const Opened opened = OpenAsTheProgramDoes(path);
    if (!opened.opened)
        return opened;
    const QString copy = path + QStringLiteral(".copy.kcap");
    QFile::remove(copy);
    if (CaptureFolder::Copy(path, copy).isEmpty()) {
        const Opened copied = OpenWithTheReader(copy);
        if (!copied.opened || !copied.closed || copied.rows != opened.rows || copied.rowCount != opened.rowCount)
            Fail("a copy of a capture file holds other rows", path);
    }
    if (!opened.closed) {
        if (!CaptureFolder::CloseLeftOpen(path))
            Fail("a capture file left open could not be closed", path);
        const Opened closed = OpenWithTheReader(path);
        if (!closed.opened || !closed.closed || closed.rows != opened.rows || closed.rowCount != opened.rowCount)
            Fail("closing a capture file left open changed its rows", path);
    }
    return opened;
}

QString Made(const QString& name, const QByteArray& bytes)
{
    const QString path = FuzzScratchFolder().filePath(name);
    if (!WriteFuzzFile(path, bytes))
        Fail("a capture file could not be made");
    return path;
}

// The input's bytes after a sound header, and as blocks whose checksums hold.
void OpenMadeOfTheInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> header = CaptureBlocks::EncodeHeader(kHeader);
    std::vector<uint8_t> blocks = header;
    const CF::BlockType types[] = { CF::BlockType::Device, CF::BlockType::Messages, CF::BlockType::Pause, CF::BlockType::End,
        CF::BlockType { 'X' } };
    uint32_t number = 0;
    for (size_t at = 0; at + 2 <= size;) {
        const auto type = types[data[at] % std::size(types)];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        CaptureBlocks::AppendBlock(blocks, type, number++, std::span(data + at + 2, length));
        at += 2 + length;
    }
    std::vector<uint8_t> raw = header;
    raw.insert(raw.end(), data, data + size);
    if (!Examine(Made(QStringLiteral("raw.kcap"), Bytes(raw))).opened)
        Fail("a capture file with a sound header did not open");
    if (!Examine(Made(QStringLiteral("blocks.kcap"), Bytes(blocks))).opened)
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

// The real capture: the input's words captured and written as the live
// capture is, then torn or flipped.
void WriteTearAndFlip(const uint8_t* data, size_t size)
{
    if (size < 5)
        return;
    const bool ended = data[0] & 1;
    const bool flip = data[0] & 2;
    const uint32_t where = data[1] | data[2] << 8 | uint32_t { data[3] } << 16;
    const auto change = static_cast<char>(data[4] == 0 ? 0xFF : data[4]);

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
    for (size_t at = 5; at + 5 <= size; at += 5) {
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
    const QByteArray whole = ReadFuzzFile(path);
    live.stage.Disconnect(writer);

    // (Its copy and closing are those of the damaged file below.)
    const Opened opened = OpenWithTheReader(Made(QStringLiteral("whole.kcap"), whole));
    if (!opened.opened || opened.closed != ended || !opened.lost.isEmpty())
        Fail("a capture written whole did not open whole");
    if (opened.rows != RowLines(live.rows) || opened.rowCount != live.rows.Count())
        Fail("a capture written and opened again shows other rows");
    if (opened.messages != MessagesOf(live.rows) || opened.messageCount != live.rows.Messages().Count())
        Fail("a capture written and opened again holds other messages");

    // The damage, and the rows of every block before it.
    QByteArray damaged;
    qsizetype at = 0;
    if (flip) {
        at = static_cast<qsizetype>(where % static_cast<uint32_t>(whole.size()));
        damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ change);
    } else {
        at = static_cast<qsizetype>(where % static_cast<uint32_t>(whole.size() + 1));
        damaged = whole.left(at);
    }
    const Opened hurt = Examine(Made(QStringLiteral("damaged.kcap"), damaged));
    if (at < static_cast<qsizetype>(CF::kHeaderSize)) {
        if (hurt.opened || hurt.error.isEmpty())
            Fail("a capture file damaged in its header opened, or said nothing of why not");
        return;
    }
    if (!hurt.opened)
        Fail("a capture file damaged after its header did not open");
    const std::vector<qsizetype> starts = BlockStarts(whole);
    const bool between = !flip && (at == whole.size() || std::find(starts.begin(), starts.end(), at) != starts.end());
    if (hurt.lost.isEmpty() != between)
        Fail(between ? "a capture file torn between two blocks says something was lost"
                     : "a damaged capture file does not say what was lost");
    // The blocks that begin after the damage may show, but only after these.
    const auto after = std::upper_bound(starts.begin(), starts.end(), at);
    const qsizetype sound = after == starts.begin() ? static_cast<qsizetype>(CF::kHeaderSize) : *std::prev(after);
    const Opened kept = OpenWithTheReader(Made(QStringLiteral("before.kcap"), whole.left(sound)));
    if (!kept.opened)
        Fail("the blocks of a capture file before its damage did not open");
    if (hurt.rows.mid(0, kept.rows.size()) != kept.rows)
        Fail("a damaged capture file does not show every row of the blocks before the damage");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv); // the capture's live state comes back through its event queue
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OpenMadeOfTheInput(data, size);
    WriteTearAndFlip(data, size);
    return 0;
}
