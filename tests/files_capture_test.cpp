// Capture files: a capture written as it arrives and opened again shows the
// same rows and messages; a file cut off anywhere in its last block, or
// damaged anywhere, opens without a crash, keeps what came before, and says
// what was lost; a reader written from docs/capture-format.md alone agrees.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "MessageText.h"
#include "RowTexts.h"
#include "TestMessages.h"
#include "capture/ArchiveWork.h"
#include "capture/RowDetails.h"
#include "capture/StoredCapture.h"
#include "capture/TimelineSummary.h"
#include "files/CaptureBlocks.h"
#include "files/CaptureFileReader.h"
#include "files/CaptureFileWriter.h"
#include "files/CaptureFolder.h"
#include "files/Crc32c.h"
#include "files/LiveCaptureFile.h"
#include "files/OpenedFile.h"
#include "files/ReadAt.h"

namespace {

namespace CF = CaptureFormat;

TEST(Crc32c, IsTheCastagnoliChecksum)
{
    // The check value of CRC-32C, and iSCSI's examples (RFC 3720, B.4).
    const std::string nine = "123456789";
    EXPECT_EQ(Crc32c(std::span(reinterpret_cast<const uint8_t*>(nine.data()), nine.size())), 0xE3069283U);
    const std::vector<uint8_t> zeros(32, 0x00);
    const std::vector<uint8_t> ones(32, 0xFF);
    EXPECT_EQ(Crc32c(zeros), 0x8A9136AAU);
    EXPECT_EQ(Crc32c(ones), 0x62A8AB43U);
    std::vector<uint8_t> rising(32);
    for (size_t k = 0; k < rising.size(); ++k)
        rising[k] = static_cast<uint8_t>(k);
    EXPECT_EQ(Crc32c(rising), 0x46DD794EU);
    // In two steps as in one.
    EXPECT_EQ(Crc32c(std::span(rising).subspan(13), Crc32c(std::span(rising).first(13))), 0x46DD794EU);
}

TEST(ReadDescriptorAt, ReadsTheBytesAtItsOffsetUpToTheFilesEnd)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("blocks")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = "KCAP0123456789";
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.flush());
    struct Case {
        uint64_t offset;
        size_t size;
        size_t read;
    } const cases[] = {
        { 0, 4, 4 }, // the start
        { 10, 4, 4 }, // up to the last byte
        { 4, 0, 0 }, // nothing asked for
        { 11, 4, 3 }, // over the end: what is there
        { 14, 1, 0 }, // at the end
        { uint64_t { 1 } << 62, 1, 0 }, // far past it
        { UINT64_MAX, 1, 0 }, // an offset no file position can be
    };
    for (const Case& c : cases) {
        std::vector<char> got(c.size, '?');
        ASSERT_EQ(ReadDescriptorAt(file.handle(), c.offset, got.data(), c.size), c.read) << c.offset << " " << c.size;
        EXPECT_EQ(QByteArray(got.data(), static_cast<qsizetype>(c.read)), bytes.mid(static_cast<qsizetype>(c.offset), static_cast<qsizetype>(c.read)));
    }
    char one = 0;
    EXPECT_EQ(ReadDescriptorAt(-1, 0, &one, 1), 0U);
}

// A capture read as the live one reads PortMidi's words, written to a file as it goes.
class RecordedCapture {
public:
    RecordedCapture()
        : path(folder.filePath(QStringLiteral("capture.kcap")))
        , writer([this](uint32_t device) { return live.rows.Device(device); }, {})
    {
        live.stage.Connect(writer);
        writer.Start({ path, { 1'765'000'000'000, 5000, 60 } });
        keys = live.Device(QStringLiteral("Këys"));
        // A second device of the same name, heard before the first: its file says which it is.
        twin = live.Device(QStringLiteral("Board"), 2);
        board = live.Device(QStringLiteral("Board"));
        toBoard = live.Output(QStringLiteral("Board")); // what the program sent it
    }
    void Word(uint32_t device, int32_t when, uint32_t word) { live.Word(device, when, word); }
    // A display tick's end: what was gathered goes to the file.
    void Tick()
    {
        live.rows.Publish();
        writer.Flush();
    }
    QByteArray Bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QString path;
    WordsCapture live;
    CaptureFileWriter writer;
    uint32_t keys = 0;
    uint32_t board = 0;
    uint32_t twin = 0;
    uint32_t toBoard = 0;
};

// Every kind of message, a SysEx over several ticks with a clock and another
// device between its pieces, one still arriving, a loss, bytes that make no
// message, a device of the same name as another, what was sent to one;
// written, then the capture ended.
void PlayEverything(RecordedCapture& capture)
{
    const uint32_t keys = capture.keys;
    const uint32_t board = capture.board;
    capture.Word(keys, 5000, 0x643C90);
    capture.Word(keys, 5001, 0x0740B0);
    capture.Word(keys, 5002, 0x05C0);
    capture.Word(capture.twin, 5002, 0x7F2499);
    capture.Word(capture.toBoard, 5002, 0x067E7FF0); // an Identity Request sent
    capture.Word(capture.toBoard, 5002, 0xF701);
    capture.Word(board, 5003, 0x421041F0); // a SysEx over three ticks
    capture.Tick();
    capture.Word(board, 5004, 0x78563412);
    capture.Word(keys, 5004, 0xF8);        // between its pieces
    capture.Word(board, 5005, 0x0302F801); // a clock inside
    capture.Tick();
    capture.Word(board, 5006, 0xF705);
    capture.Word(keys, 5007, 0x2010F2);
    capture.Word(keys, 5008, 0x030201F0);  // cut short by a note
    capture.Word(keys, 5009, 0x003C80);
    capture.Word(board, 5010, 0x0201F0);   // lost to an overflow
    capture.live.Overflow(board, 5011);
    capture.Word(board, 5012, 0x07060504); // the rest of it: no message
    capture.Word(keys, 5013, 0x604000E0);
    capture.Word(board, 5014, 0x111111F0); // still arriving when the capture ends
    capture.Tick();
}

QStringList RowsOf(const CapturedRows& rows)
{
    return RowTexts(rows);
}

QStringList MessagesOf(const CapturedRows& rows)
{
    QStringList lines;
    const MessageLog& messages = rows.Messages();
    for (int id = 0; id < messages.Count(); ++id) {
        const Message message = messages.At(id);
        lines << MessageText(message, rows.DeviceName(message.device) + QLatin1Char('/') + rows.DeviceLabel(message.device));
    }
    return lines;
}

QString Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(CaptureFile, WrittenAsItArrivesAndOpenedAgainItShowsTheSameRowsAndMessages)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.Stop();
    EXPECT_TRUE(capture.writer.Failure().isEmpty()) << capture.writer.Failure().toStdString();
    EXPECT_EQ(QFile::permissions(capture.path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions {}) << "readable by its owner only";
    EXPECT_FALSE(QFile::exists(capture.path + ".lock")) << "the lock goes with the end";

    const OpenedCapture opened = OpenFileAsCapture(capture.path);
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    EXPECT_TRUE(opened.closed);
    EXPECT_TRUE(opened.lost.isEmpty()) << opened.lost.join('\n').toStdString();
    EXPECT_EQ(RowsOf(opened.capture->Rows()), RowsOf(capture.live.rows));
    EXPECT_EQ(MessagesOf(opened.capture->Rows()), MessagesOf(capture.live.rows));
    EXPECT_GT(capture.live.rows.Count(), 30);
    // Each device's timing and channels as the live capture has them.
    LiveState expected;
    for (int id = 0; id < capture.live.rows.Messages().Count(); ++id)
        expected.Take(id, capture.live.rows.Messages().At(id));
    opened.capture->WaitForLiveState();
    EXPECT_EQ(opened.capture->Live().ChannelLines(opened.capture->Rows()), expected.ChannelLines(capture.live.rows));
    EXPECT_EQ(opened.capture->Live().TimingLines(opened.capture->Rows(), 6000, true), expected.TimingLines(capture.live.rows, 6000, true));
}

// A capture file's timeline summary: nothing is worked out until a timeline
// asks, then it is worked out apart from the window and holds every message.
TEST(CaptureFile, ItsTimelineSummaryIsWorkedOutWhenATimelineAsksForIt)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.Stop();
    const OpenedCapture opened = OpenFileAsCapture(capture.path);
    ASSERT_TRUE(opened.capture);
    opened.capture->WaitForLiveState();
    EXPECT_EQ(opened.capture->SummaryProgress(), 0) << "not asked for: nothing read";
    EXPECT_TRUE(opened.capture->Summary().Empty());
    opened.capture->PrepareSummary();
    opened.capture->WaitForLiveState();
    EXPECT_EQ(opened.capture->SummaryProgress(), 100);
    const int messages = capture.live.rows.Messages().Count();
    EXPECT_EQ(opened.capture->Summary().Statistics().Messages(), static_cast<uint64_t>(messages));
    uint64_t summed = 0;
    opened.capture->Summary().Pyramid().Read(
        SummaryPyramid::kLevels - 1, INT32_MIN, INT32_MAX, [&](const SummaryPyramid::Bucket& bucket) { summed += bucket.count; },
        [&](const SummaryPyramid::Bucket& bucket) { summed += bucket.count; });
    EXPECT_EQ(summed, static_cast<uint64_t>(messages));
}

// A capture file's live state, short (worked out at once) or long (on a
// thread of its own): every message is in it, and the window hears of it
// through its event loop.
TEST(CaptureFile, ItsLiveStateHoldsEveryMessageShortOrLong)
{
    for (const int notes : { 40, ArchiveWork<LiveState>::kAtOnce + 2000 }) {
        RecordedCapture capture;
        for (int k = 0; k < notes; ++k) {
            capture.Word(k % 3 == 0 ? capture.board : capture.keys, 5000 + k, 0x403090 | static_cast<uint32_t>(k % 16) | static_cast<uint32_t>(k % 100) << 8);
            if (k % 500 == 0)
                capture.Tick();
        }
        capture.Tick();
        capture.writer.Stop();
        const OpenedCapture opened = OpenFileAsCapture(capture.path);
        ASSERT_TRUE(opened.capture);
        int heard = 0;
        opened.capture->WhenLiveStateChanges([&heard] { ++heard; });
        for (QElapsedTimer waited; !opened.capture->LiveStateReady() && waited.elapsed() < 10000;)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(opened.capture->LiveStateReady()) << notes;
        EXPECT_EQ(heard, 1) << notes;
        LiveState expected;
        for (int id = 0; id < capture.live.rows.Messages().Count(); ++id)
            expected.Take(id, capture.live.rows.Messages().At(id));
        EXPECT_EQ(opened.capture->Live().ChannelLines(opened.capture->Rows()), expected.ChannelLines(capture.live.rows)) << notes;
        EXPECT_EQ(opened.capture->Live().TimingLines(opened.capture->Rows(), 6000 + notes, true), expected.TimingLines(capture.live.rows, 6000 + notes, true))
            << notes;
    }
}

// Where each block of a file begins, read by its headers.
std::vector<int> BlockStarts(const QByteArray& bytes)
{
    std::vector<int> starts;
    for (int at = static_cast<int>(CF::kHeaderSize); at + static_cast<int>(CF::kBlockHeaderSize) <= bytes.size();) {
        starts.push_back(at);
        at += static_cast<int>(CF::kBlockHeaderSize) + static_cast<int>(CF::Get<uint32_t>(reinterpret_cast<const uint8_t*>(bytes.constData()) + at + 8));
    }
    return starts;
}

TEST(CaptureFile, AFileCutOffAnywhereInItsLastBlockOpensWithEverythingBefore)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.WaitUntilWritten(); // as a crash leaves it: no end
    const QByteArray whole = capture.Bytes();
    const OpenedCapture full = OpenFileAsCapture(capture.path);
    ASSERT_TRUE(full.capture);
    EXPECT_FALSE(full.closed) << "not ended";
    const QStringList allRows = RowsOf(full.capture->Rows());

    const std::vector<int> starts = BlockStarts(whole);
    ASSERT_GE(starts.size(), 3u);
    const int last = starts.back();
    // Cut just before the last block: the rows of the blocks before it.
    const QString before = Write(capture.folder, "before.kcap", whole.left(last));
    const OpenedCapture lastCut = OpenFileAsCapture(before);
    ASSERT_TRUE(lastCut.capture);
    const QStringList rowsBefore = RowsOf(lastCut.capture->Rows());
    ASSERT_LT(rowsBefore.size(), allRows.size());
    for (int cut = last; cut < whole.size(); ++cut) {
        const QString path = Write(capture.folder, "cut.kcap", whole.left(cut));
        const OpenedCapture opened = OpenFileAsCapture(path);
        ASSERT_TRUE(opened.capture) << "cut at " << cut << ": " << opened.error.toStdString();
        EXPECT_EQ(RowsOf(opened.capture->Rows()), rowsBefore) << "cut at " << cut;
        EXPECT_EQ(opened.lost.isEmpty(), cut == last) << "cut at " << cut;
    }
}

TEST(CaptureFile, AByteFlippedAnywhereLosesAtMostItsBlockAndIsSaid)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.Stop();
    const QByteArray whole = capture.Bytes();
    const QStringList allRows = RowsOf(OpenFileAsCapture(capture.path).capture->Rows());
    const std::vector<int> starts = BlockStarts(whole);
    for (int at = 0; at < whole.size(); ++at) {
        QByteArray damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        const OpenedCapture opened = OpenFileAsCapture(Write(capture.folder, "damaged.kcap", damaged));
        if (at < static_cast<int>(CF::kHeaderSize)) {
            EXPECT_FALSE(opened.capture) << "the file's own header, at " << at;
            EXPECT_FALSE(opened.error.isEmpty());
            continue;
        }
        ASSERT_TRUE(opened.capture) << "at " << at << ": " << opened.error.toStdString();
        EXPECT_FALSE(opened.lost.isEmpty()) << "the damage is said, at " << at;
        // The rows of every block before the damaged one are there, in order.
        const int block = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        const QString prefixPath = Write(capture.folder, "prefix.kcap", whole.left(starts[static_cast<size_t>(block)]));
        const QStringList kept = RowsOf(OpenFileAsCapture(prefixPath).capture->Rows());
        const QStringList rows = RowsOf(opened.capture->Rows());
        ASSERT_GE(rows.size(), kept.size()) << "at " << at;
        EXPECT_EQ(rows.mid(0, kept.size()), kept) << "at " << at;
        EXPECT_LE(rows.size(), allRows.size()) << "at " << at;
    }
}

// A SysEx whose middle block is lost ends where the gap begins: the bytes
// after it are not joined on as if they followed, and no row shows a byte
// that is not there.
TEST(CaptureFile, ASysExWhoseMiddleBlockIsLostEndsAtTheGap)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.Stop();
    QByteArray damaged = capture.Bytes();
    // The block of the second tick: it holds the SysEx's bytes 12 34 56 78.
    const int middle = static_cast<int>(damaged.indexOf(QByteArray::fromHex("12345678")));
    ASSERT_GT(middle, 0);
    damaged[middle] = static_cast<char>(damaged[middle] ^ 0x5A);
    const OpenedCapture opened = OpenFileAsCapture(Write(capture.folder, "gap.kcap", damaged));
    ASSERT_TRUE(opened.capture);
    EXPECT_FALSE(opened.lost.isEmpty());

    const CapturedRows& rows = opened.capture->Rows();
    const MessageLog& messages = rows.Messages();
    int sysex = -1;
    for (int id = 0; id < messages.Count(); ++id)
        if (messages.At(id).bytes.size() >= 2 && messages.At(id).bytes[1] == 0x41)
            sysex = id;
    ASSERT_GE(sysex, 0);
    const Message message = messages.At(sysex);
    EXPECT_EQ(std::vector<uint8_t>(message.bytes.begin(), message.bytes.end()), (std::vector<uint8_t> { 0xF0, 0x41, 0x10, 0x42 }));
    EXPECT_NE(message.end, SysExEnd::Ended) << "its F7 came after the gap";
    int shown = 0;
    for (int row = 0; row < rows.Count(); ++row) {
        const RowIndex::Place place = rows.PlaceOf(row);
        if (place.message != sysex)
            continue;
        ASSERT_TRUE(place.isPart);
        EXPECT_EQ(place.part, shown) << "a row each, in order";
        EXPECT_LT(place.part, static_cast<int>(message.bytes.size()));
        ++shown;
    }
    EXPECT_EQ(shown, 4);
}

// A record is believed no further than its bytes: a channel message whose
// bytes do not make one is shown as stray bytes, and so is a SysEx with no
// bytes at all (the rest of one whose start was cleared away still has its
// first byte); each still gets a row and a word from the inspector.
TEST(CaptureFile, ARecordWhoseBytesMakeNoSuchMessageIsShownAsWhatItIs)
{
    QTemporaryDir folder;
    MessagesBlock block(0, 0, {});
    const std::vector<uint8_t> note = { 0x90, 0x3C, 0x64 };
    const std::vector<uint8_t> notAStatus = { 0x3C, 0x64 };
    const std::vector<uint8_t> tooShort = { 0x90, 0x3C };
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> restOfASysEx = { 0x01, 0x02, 0xF7 };
    const struct {
        MessageKind named;
        const std::vector<uint8_t>& bytes;
        MessageKind shown;
    } records[] = {
        { MessageKind::Channel, note, MessageKind::Channel },
        { MessageKind::Channel, notAStatus, MessageKind::Stray },
        { MessageKind::Channel, tooShort, MessageKind::Stray },
        { MessageKind::Channel, none, MessageKind::Stray },
        { MessageKind::SysEx, none, MessageKind::Stray },
        { MessageKind::SysEx, restOfASysEx, MessageKind::SysEx },
    };
    int id = 0;
    for (const auto& record : records) {
        Message message;
        message.when = 100 + id;
        message.kind = record.named;
        message.bytes = record.bytes;
        block.Take(id++, message);
    }
    std::vector<uint8_t> file = CaptureBlocks::EncodeHeader({ 1'765'000'000'000, 0, 60 });
    CaptureBlocks::AppendBlock(file, CF::BlockType::Device, 0, CaptureBlocks::DevicePayload(0, { QStringLiteral("Keys") }));
    CaptureBlocks::AppendBlock(file, CF::BlockType::Messages, 1, block.Payload());
    const QString path = Write(folder, "records.kcap", QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    const OpenedCapture opened = OpenFileAsCapture(path);
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    const MessageLog& messages = opened.capture->Rows().Messages();
    ASSERT_EQ(messages.Count(), static_cast<int>(std::size(records)));
    for (int k = 0; k < messages.Count(); ++k)
        EXPECT_EQ(messages.At(k).kind, records[k].shown) << "message " << k;
    for (int row = 0; row < opened.capture->Rows().Count(); ++row)
        EXPECT_FALSE(DetailsOfRow(opened.capture->Rows(), opened.capture->Live(), row).meaning.isEmpty()) << "row " << row;
}

// Nobody waits for the writer here: each tick's messages reach the file on
// their own, soon, whether the writing thread was asleep or still busy with
// the tick before.
TEST(CaptureFile, EachTicksMessagesReachTheFileWithoutBeingWaitedFor)
{
    RecordedCapture capture;
    const auto fileHolds = [&](int messages) {
        for (int look = 0; look < 100; ++look) {
            if (CaptureFileReader::Summarize(capture.path) && CaptureFileReader::Summarize(capture.path)->messages >= static_cast<uint64_t>(messages))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    int sent = 0;
    for (int tick = 0; tick < 5; ++tick) {
        for (int k = 0; k < 20; ++k, ++sent)
            capture.Word(capture.keys, 5000 + sent, 0x643C90);
        capture.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fileHolds(sent)) << "the busy writer's last blocks";
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // asleep again
    capture.Word(capture.keys, 6000, 0x643C90);
    capture.Tick();
    EXPECT_TRUE(fileHolds(sent + 1)) << "a block handed to a sleeping writer";
}

// Gathering: the ticks of a slow stream go into one block rather than a
// block a tick (each has a fixed cost on disk); the writer says once that
// it holds a block back, and HandOver hands it on.
TEST(CaptureFile, TicksGoIntoOneBlockWhileTheWriterGathers)
{
    RecordedCapture capture;
    int told = 0;
    capture.writer.GatherFor(std::chrono::hours(1), [&] { ++told; });
    for (int tick = 0; tick < 20; ++tick) {
        capture.Word(capture.keys, 5000 + tick, 0xF8);
        capture.Tick();
    }
    EXPECT_EQ(told, 1);
    capture.writer.HandOver();
    capture.writer.WaitUntilWritten();
    const auto summary = CaptureFileReader::Summarize(capture.path);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->messages, 20u);
    EXPECT_EQ(summary->blocks, 2u) << "the device's name, then one block of messages";
}

// The program's capture file gathers for 50 ms, and its last block goes to
// the disk though no tick comes after it.
TEST(CaptureFile, TheLiveFileWritesItsLastBlockWithoutATick)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("live.kcap"));
    WordsCapture live;
    LiveCaptureFile file([&path](const CaptureClock& started) { return CaptureFileWriter::Begin { path, started }; }, live.rows,
        [] { return CaptureClock { 1'765'000'000'000, 0, 60 }; });
    live.stage.Connect(file.Writer());
    file.Start();
    const uint32_t clock = live.Device(QStringLiteral("Clock"));
    // A clock at 120 BPM: a message, and a tick, every 21 ms.
    constexpr int kTicks = 20;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int tick = 0; tick < kTicks; ++tick) {
        live.Word(clock, 21 * tick, 0xF8);
        live.stage.Flush();
        file.Published();
        QTest::qWait(21);
    }
    const qint64 playedMs = elapsed.elapsed();
    const auto summary = [&] { return CaptureFileReader::Summarize(path); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return summary() && summary()->messages == kTicks; }, 2000));
    // A block in 50 ms at the most, however slowly this machine ran the ticks.
    const uint32_t messageBlocks = summary()->blocks - 1;
    EXPECT_LE(messageBlocks, static_cast<uint32_t>(playedMs / 50 + 2)) << messageBlocks << " blocks in " << playedMs << " ms";
    EXPECT_EQ(RowsOf(OpenFileAsCapture(path).capture->Rows()), RowsOf(live.rows));
}

// Save Capture As… and the closing of a capture a crash left open keep every
// block that can be read: none yet, or those after a damaged one; and a
// capture whose end block is damaged is not taken as ended.
TEST(CaptureFile, ACopyAndAClosingKeepEveryBlockThatCanBeRead)
{
    RecordedCapture empty;
    empty.writer.WaitUntilWritten(); // the header alone: nothing arrived yet
    RecordedCapture played;
    PlayEverything(played);
    played.writer.WaitUntilWritten(); // left open, as a crash leaves it
    QByteArray damaged = played.Bytes();
    const std::vector<int> starts = BlockStarts(damaged);
    ASSERT_GE(starts.size(), 4u);
    damaged[starts[1] + 2] = static_cast<char>(damaged[starts[1] + 2] ^ 0x5A); // the second block's header
    const QString damagedPath = Write(played.folder, "damaged.kcap", damaged);
    RecordedCapture ended;
    PlayEverything(ended);
    ended.writer.Stop();
    QByteArray endDamaged = ended.Bytes();
    const int endPayload = BlockStarts(endDamaged).back() + static_cast<int>(CF::kBlockHeaderSize);
    endDamaged[endPayload + 3] = static_cast<char>(endDamaged[endPayload + 3] ^ 0x5A);
    const QString endDamagedPath = Write(ended.folder, "end-damaged.kcap", endDamaged);
    EXPECT_FALSE(CaptureFileReader::Summarize(endDamagedPath)->closed) << "its end is passed over, as the reader passes over it";

    for (const QString& path : { empty.path, damagedPath, endDamagedPath }) {
        const OpenedCapture original = OpenFileAsCapture(path);
        ASSERT_TRUE(original.capture) << original.error.toStdString();
        const QStringList rows = RowsOf(original.capture->Rows());
        const QString copy = path + ".copy.kcap";
        ASSERT_EQ(CaptureFolder::Copy(path, copy), QString());
        const OpenedCapture copied = OpenFileAsCapture(copy);
        ASSERT_TRUE(copied.capture) << path.toStdString() << ": " << copied.error.toStdString();
        EXPECT_TRUE(copied.closed);
        EXPECT_EQ(RowsOf(copied.capture->Rows()), rows) << path.toStdString();

        ASSERT_TRUE(CaptureFolder::CloseLeftOpen(path));
        const OpenedCapture closed = OpenFileAsCapture(path);
        ASSERT_TRUE(closed.capture) << closed.error.toStdString();
        EXPECT_TRUE(closed.closed);
        EXPECT_EQ(RowsOf(closed.capture->Rows()), rows) << path.toStdString();
    }
    EXPECT_GT(RowsOf(OpenFileAsCapture(damagedPath).capture->Rows()).size(), 10) << "what followed the damage";
}

// As a full disk: writing past `bytes` fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_ {};
    void (*signal_)(int) = nullptr;
};

double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(CaptureFile, OnAFullDiskTheWriterSaysWhyKeepsWhatItWroteWholeAndRests)
{
    RecordedCapture capture;
    std::vector<uint32_t> played;
    {
        const FileSizeLimit limit(8192);
        for (int tick = 0; tick < 40 && capture.writer.Failure().isEmpty(); ++tick) {
            for (int k = 0; k < 50; ++k) {
                const auto n = static_cast<uint32_t>(played.size());
                played.push_back(0x90U | ((n & 0x7FU) << 8) | (((n >> 7) & 0x7FU) << 16));
                capture.Word(capture.keys, static_cast<int32_t>(5000 + n), played.back());
            }
            capture.Tick();
            capture.writer.WaitUntilWritten();
        }
        EXPECT_FALSE(capture.writer.Failure().isEmpty()) << "the limit was never met";
        // A failed file has nothing left to do once what it wrote is made
        // durable (within a second): its thread sleeps; a spinning one takes the whole wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const double cpu = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_LT(ProcessCpuSeconds() - cpu, 0.15) << "the writer's thread spins after the failure";
    }
    capture.writer.Stop();
    EXPECT_LE(capture.Bytes().size(), 8192);
    const OpenedCapture opened = OpenFileAsCapture(capture.path);
    ASSERT_TRUE(opened.capture) << opened.error.toStdString();
    const MessageLog& kept = opened.capture->Rows().Messages();
    ASSERT_GT(kept.Count(), 50) << "the blocks written before the disk was full";
    ASSERT_LT(kept.Count(), static_cast<int>(played.size()));
    for (int id = 0; id < kept.Count(); ++id) {
        const Message message = kept.At(id);
        const uint32_t word = played[static_cast<size_t>(id)];
        ASSERT_EQ(message.bytes.size(), 3u);
        EXPECT_EQ(message.bytes[1] | (message.bytes[2] << 8), static_cast<int>((word >> 8) & 0xFFFF)) << "message " << id;
    }
}

TEST(CaptureFile, AReaderWrittenFromTheFormatPageAgreesWithTheProgram)
{
    RecordedCapture capture;
    PlayEverything(capture);
    capture.writer.Stop();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral(KESTRAPOD_TEST_SUPPORT "/read_capture.py"), capture.path });
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "started 1765000000000 clock 5000 offset 60");
    QStringList expected;
    const char* kinds[] = { "channel", "common", "real-time", "sysex", "stray", "loss" };
    const char* ends[] = { "arriving", "ended", "cut short", "lost" };
    const MessageLog& messages = capture.live.rows.Messages();
    for (int id = 0; id < messages.Count(); ++id) {
        const Message message = messages.At(id);
        QString hex;
        for (const uint8_t byte : message.bytes)
            hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        const QString device = capture.live.rows.DeviceLabel(message.device);
        if (message.kind == MessageKind::Loss)
            expected << QStringLiteral("%1 %2 %3 loss %4").arg(id).arg(message.when).arg(device).arg(static_cast<int>(message.cause));
        else if (message.IsSysEx())
            expected << QStringLiteral("%1 %2 %3 sysex %4 (%5)").arg(id).arg(message.when).arg(device, hex, ends[static_cast<int>(message.end)]);
        else
            expected << QStringLiteral("%1 %2 %3 %4 %5").arg(id).arg(message.when).arg(device, kinds[static_cast<int>(message.kind)], hex);
    }
    EXPECT_EQ(lines.mid(1), expected);
}

// The live capture keeps the last messages in memory and reads the older
// ones back from its file: the rows and messages are those of a capture that
// kept everything, as the file grows too; a SysEx still arriving is kept
// until it ends, and a Clear begins the next file with nothing read back from
// the last.
TEST(LiveCaptureFile, MessagesBeyondWhatMemoryKeepsAreReadBackFromTheFile)
{
    QTemporaryDir folder;
    WordsCapture everything; // keeps every message in memory
    WordsCapture live;
    const CaptureFolder captures(folder.path());
    LiveCaptureFile file([&captures](const CaptureClock& started) { return captures.NewCapture(started); }, live.rows, [] { return CaptureClock::Now(0); }, 100);
    live.stage.Connect(file.Writer());
    file.Start();
    const auto play = [&](int32_t when, uint32_t word, bool keys) {
        for (WordsCapture* capture : { &everything, &live })
            capture->Word(keys ? 0 : 1, when, word);
    };
    for (WordsCapture* capture : { &everything, &live }) {
        capture->Device(QStringLiteral("Keys"));
        capture->Device(QStringLiteral("Board"));
    }
    const auto tick = [&] {
        everything.rows.Publish();
        live.stage.Flush();
        file.Writer().WaitUntilWritten();
        file.Published();
    };
    for (int k = 0; k < 3000; ++k) {
        play(k, 0x403C90 | static_cast<uint32_t>(k % 128) << 8, true);
        if (k == 1000)
            play(k, 0x030201F0, false); // a SysEx that arrives over many ticks
        if (k > 1000 && k < 2000 && k % 50 == 0)
            play(k, 0x07060504, false);
        if (k == 2000)
            play(k, 0xF7, false);
        if (k % 64 == 0)
            tick();
        if (k % 640 == 0) // read back while the file grows: blocks written since are read from it too
            ASSERT_EQ(MessagesOf(live.rows), MessagesOf(everything.rows)) << k;
    }
    tick();
    EXPECT_GT(live.rows.Messages().Archived(), 2000) << "the older messages went from memory";
    EXPECT_EQ(RowsOf(live.rows), RowsOf(everything.rows));
    EXPECT_EQ(MessagesOf(live.rows), MessagesOf(everything.rows));
    EXPECT_EQ(live.rows.Messages().Previous(live.rows.Messages().Count() - 1, 1), everything.rows.Messages().Previous(everything.rows.Messages().Count() - 1, 1))
        << "the device's message before, read back";

    live.stage.Clear();
    everything.stage.Clear();
    for (int k = 0; k < 300; ++k) {
        play(10000 + k, 0x403090, true);
        if (k % 64 == 0)
            tick();
    }
    tick();
    EXPECT_EQ(RowsOf(live.rows), RowsOf(everything.rows)) << "after a Clear, from the next file";
    EXPECT_EQ(live.rows.Messages().Count(), 300);
}

} // namespace
