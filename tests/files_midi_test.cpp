// MIDI files and SysEx files: read as the MIDI file definition lays them out,
// written so that a sequencer (and an independent reader) loads them, and a
// capture saved and opened again shows the same rows.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <tuple>
#include <vector>

#include "RowTexts.h"
#include "LogCapture.h"
#include "TestMessages.h"
#include "capture/CapturedRows.h"
#include "capture/RowView.h"
#include "capture/StoredCapture.h"
#include "files/OpenedFile.h"
#include "files/MidiFileReader.h"
#include "files/MidiFileWriter.h"
#include "files/StandardMidiFile.h"

namespace {

// Takes ints rather than chars so that byte values above 0x7F can be listed without a narrowing
// error; each is then cut to one byte. A value that is not an int, such as a size, has to be cast
// by the caller.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int byte : bytes)
        out += static_cast<char>(byte);
    return out;
}

// Puts the highest of the count bytes first and drops whatever lies above them: BigEndian(500, 2)
// gives 01 F4. The count must stay within 4, since a 32-bit value cannot be shifted by 32 bits or
// more.
QByteArray BigEndian(uint32_t value, int count)
{
    QByteArray out;
    for (int i = count - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A chunk as the definition lays it out: type, 32-bit big-endian length, body.
QByteArray Chunk(const char* type, const QByteArray& body)
{
    // Takes exactly four characters of the type, without its terminator. The length comes from the
    // body, so a chunk whose length is false has to be put together by hand or cut afterwards.
    return QByteArray(type, 4) + BigEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

// The track count is what the caller says, not a count of the chunks that follow, so a test can
// name two tracks and supply one. The result is 14 bytes: 8 of chunk type and length, then three
// 16-bit fields.
QByteArray Header(int format, int tracks, uint16_t division)
{
    return Chunk("MThd", BigEndian(static_cast<uint32_t>(format), 2) + BigEndian(static_cast<uint32_t>(tracks), 2) + BigEndian(division, 2));
}

// A delta of 0, then the meta event FF 2F with length 0. Chunk does not add it, so each track body
// appends it itself.
const QByteArray kEndOfTrack = Bytes({ 0x00, 0xFF, 0x2F, 0x00 });

// A copy of one event that owns its bytes, so that whole lists of events can be compared with the
// defaulted equality.
struct Given {
    int track;
    int32_t when;
    MidiFileEvent::Kind kind;
    QByteArray bytes;
    bool operator==(const Given&) const = default;
};

// GoogleTest finds this by argument type when a comparison fails and prints the time and hex
// bytes; without it the output would be a raw dump of the object's memory.
std::ostream& operator<<(std::ostream& out, const Given& given)
{
    return out << "{track " << given.track << ", " << given.when << " ms, kind " << static_cast<int>(given.kind) << ", "
               << given.bytes.toHex(' ').toStdString() << "}";
}

// What one read gave. An empty error means the file was accepted; the tests for refused files also
// check that events stayed empty.
struct Read {
    QString error;
    MidiFileLayout layout;
    std::vector<Given> events;
};

Read ReadAll(const QByteArray& file)
{
    Read read;
    // An event carries its bytes as a pointer and a size. They are copied here, so the later
    // comparison does not depend on how long that memory stays valid.
    read.error = ReadMidiFile(file, read.layout, [&](const MidiFileEvent& event) {
        read.events.push_back({ event.track, event.when, event.kind,
            QByteArray(reinterpret_cast<const char*>(event.bytes), static_cast<qsizetype>(event.size)) });
    });
    return read;
}

using Kind = MidiFileEvent::Kind;

TEST(StandardMidiFileLayout, MetaEventsAreThoseOfTheDefinition)
{
    // Type, name and fixed length as the Standard MIDI File definition lists them.
    const std::vector<std::tuple<int, std::string, int>> fixed { { 0x00, "Sequence Number", 2 }, { 0x20, "MIDI Channel Prefix", 1 },
        { 0x2F, "End of Track", 0 }, { 0x51, "Set Tempo", 3 }, { 0x54, "SMPTE Offset", 5 }, { 0x58, "Time Signature", 4 },
        { 0x59, "Key Signature", 2 } };
    for (const auto& [type, name, length] : fixed) {
        const StandardMidiFile::MetaEventType* known = StandardMidiFile::FindMetaEventType(static_cast<uint8_t>(type));
        // A fatal check, because the next lines dereference the pointer.
        ASSERT_NE(known, nullptr) << name;
        EXPECT_EQ(std::string(known->name), name);
        EXPECT_EQ(known->length, std::optional<uint32_t>(length)) << name;
    }
    // These types carry text or data of any size, so the table must give them no length at all,
    // which differs from End of Track's fixed length of 0.
    for (const int text : { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x7F }) {
        const StandardMidiFile::MetaEventType* known = StandardMidiFile::FindMetaEventType(static_cast<uint8_t>(text));
        ASSERT_NE(known, nullptr) << text;
        EXPECT_FALSE(known->length.has_value()) << known->name;
    }
    EXPECT_EQ(StandardMidiFile::FindMetaEventType(0x08), nullptr);
    // The tempo is in microseconds a quarter: 60,000,000 / 500,000 = 120.
    EXPECT_EQ(StandardMidiFile::kDefaultTempo, 500000u) << "120 quarter notes a minute";
}

TEST(MidiFileReader, TimesFollowTheTempoMapOfEveryTrackAndRunningStatusCarriesOver)
{
    // 96 ticks a quarter; a quarter is 1 s until tick 96, then 0.5 s (the tempo set in another track).
    const QByteArray conductor = Bytes({ 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40 }) + kEndOfTrack;
    // The second note leaves out its status byte, so 90 has to be carried over from the first. The
    // tempo change at the end falls on tick 192, after the last message, and so moves nothing.
    const QByteArray lead = Bytes({ 0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd', // its name
                                0x00, 0x90, 0x3C, 0x64, 0x60, 0x40, 0x64, // running status at tick 96
                                0x60, 0xC0, 0x05,                         // Program Change at tick 192: one data byte
                                0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 })
        + kEndOfTrack;
    // Delta 0x60 is tick 96, where 07 A1 20 sets 500,000 µs. It stands in the track after the
    // notes, so their times come out right only if the tempo changes of all tracks are gathered
    // before any event is timed.
    const QByteArray tempoLater = Bytes({ 0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }) + kEndOfTrack;
    const Read read = ReadAll(Header(1, 3, 96) + Chunk("MTrk", conductor) + Chunk("MTrk", lead) + Chunk("MTrk", tempoLater));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.layout.format, 1);
    EXPECT_EQ(read.layout.trackNames, QStringList({ QString(), "Lead", QString() }));
    // Tracks count from 0 here, so the second chunk is track 1. The first 96 ticks last 1000 ms
    // and the next 96 last 500 ms, which gives 1000 and 1500. The note sent under running status
    // is given with its 90 put back.
    EXPECT_EQ(read.events, (std::vector<Given> { { 1, 0, Kind::Message, Bytes({ 0x90, 0x3C, 0x64 }) },
                               { 1, 1000, Kind::Message, Bytes({ 0x90, 0x40, 0x64 }) },
                               { 1, 1500, Kind::Message, Bytes({ 0xC0, 0x05 }) } }));
}

TEST(MidiFileReader, SmpteDivisionsAndAnOffsetAtTheStartGiveTheirTimes)
{
    // 25 frames a second, 40 ticks a frame: a tick a millisecond.
    const QByteArray track = Bytes({ 0x00, 0xFF, 0x54, 0x05, 0x61, 0x00, 0x00, 0x0F, 0x00, // 1 h and 15 frames at 30 fps
        0x81, 0x7A, 0xF0, 0x03, 0x7E, 0x01, 0xF7,                                          // tick 250: a SysEx
        0x00, 0xF7, 0x01, 0xF8 });                                                          // an escape: a clock
    // A negative high byte marks an SMPTE division: -25 is stored as E7, and the low byte holds
    // the 40 ticks a frame. 25 * 40 = 1000 ticks a second, whatever the tempo.
    const Read read = ReadAll(Header(0, 1, static_cast<uint16_t>((-25 & 0xFF) << 8 | 40)) + Chunk("MTrk", track + kEndOfTrack));
    ASSERT_EQ(read.error, "");
    // In the hour byte 0x61 the two rate bits are 11 for 30 frames a second and the low five bits
    // are hour 1. 15 frames of 30 make the 500 ms.
    const int32_t offset = 3600000 + 500;
    // The delta 81 7A is 1 * 128 + 122 = 250 ticks. A SysEx is given without its F0 but with its
    // closing F7, while an escape gives just the bytes after its length. The escape has a delta of
    // 0 and shares the SysEx's time.
    EXPECT_EQ(read.events, (std::vector<Given> { { 0, offset + 250, Kind::SysEx, Bytes({ 0x7E, 0x01, 0xF7 }) },
                               { 0, offset + 250, Kind::Escape, Bytes({ 0xF8 }) } }));
}

TEST(MidiFileReader, AFileWrappedInRiffIsRead)
{
    const QByteArray midi = Header(0, 1, 480) + Chunk("MTrk", Bytes({ 0x00, 0x80, 0x3C, 0x00 }) + kEndOfTrack);
    // RIFF lengths are little-endian, unlike those of MIDI chunks. One size byte and three zeros
    // are enough while the size is below 256; the MIDI file here is 30 bytes long.
    QByteArray riff = QByteArray("RMID") + QByteArray("data") + QByteArray(1, static_cast<char>(midi.size())) + QByteArray(3, '\0') + midi;
    // The size is taken before the new value is assigned, so it counts "RMID", the "data" header
    // and the MIDI file: 4 + 8 + 30 = 42.
    riff = QByteArray("RIFF") + QByteArray(1, static_cast<char>(riff.size())) + QByteArray(3, '\0') + riff;
    const Read read = ReadAll(riff);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.events, (std::vector<Given> { { 0, 0, Kind::Message, Bytes({ 0x80, 0x3C, 0x00 }) } }));
    // A chunk of odd length, padded by a byte the file no longer has, and no "data".
    const QByteArray noData = QByteArray("RIFF") + Bytes({ 13, 0, 0, 0 }) + "RMID" + "LIST" + Bytes({ 1, 0, 0, 0, 'x' });
    // The 13 bytes are "RMID", "LIST", a 4-byte length and the single 'x'. Stepping over the
    // padding would land one byte past the end, and the search for "data" has to stop there with
    // this reason.
    EXPECT_EQ(ReadAll(noData).error, "it is a RIFF MIDI file without its \"data\" chunk");
}

TEST(MidiFileReader, ABadFileIsRefusedWithItsReasonAndNothingOfItIsGiven)
{
    const QByteArray header1 = Header(1, 1, 96);
    const QByteArray note = Bytes({ 0x00, 0x90, 0x3C, 0x64 });
    // Each reason is a part of the expected message, not the whole of it. Several cases put a good
    // note before the fault, so a reader that handed out events while still parsing would fail
    // them. In the SysEx case 8F FF FF 7F is the longest length four bytes can say, 268,435,455;
    // in the delta case the fourth byte still announces another.
    const std::vector<std::tuple<const char*, QByteArray, const char*>> cases {
        { "empty", QByteArray(), "it is empty" },
        { "not MIDI", QByteArray("%PDF-1.7 and more"), "it is not a MIDI file" },
        { "format 2", Header(2, 1, 96) + Chunk("MTrk", note + kEndOfTrack), "format 2" },
        { "format 7", Header(7, 1, 96) + Chunk("MTrk", kEndOfTrack), "its format is 7" },
        { "short header", Chunk("MThd", Bytes({ 0, 1, 0, 1 })), "its header is 4 bytes long" },
        { "division 0", Header(0, 1, 0) + Chunk("MTrk", kEndOfTrack), "division is 0" },
        { "truncated", (header1 + Chunk("MTrk", note + note + kEndOfTrack)).chopped(5), "it is cut short" },
        { "a 4 GB length", header1 + QByteArray("MTrk") + Bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) + note + kEndOfTrack, "4294967295 bytes long" },
        { "a track missing", Header(1, 2, 96) + Chunk("MTrk", note + kEndOfTrack), "names 2 tracks, but it holds 1" },
        { "running status across a meta event", header1 + Chunk("MTrk", note + Bytes({ 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0x3E, 0x64 }) + kEndOfTrack),
            "running status after a SysEx or meta event" },
        { "data with no status", header1 + Chunk("MTrk", Bytes({ 0x00, 0x3C, 0x64 }) + kEndOfTrack), "a data byte with no status" },
        { "a message cut short", header1 + Chunk("MTrk", Bytes({ 0x00, 0x90, 0x3C, 0x00, 0x80, 0x3C, 0x00 }) + kEndOfTrack), "a message cut short" },
        { "a SysEx length past the track", header1 + Chunk("MTrk", Bytes({ 0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01 }) + kEndOfTrack),
            "length runs past the track's end" },
        { "a delta of 5 bytes", header1 + Chunk("MTrk", Bytes({ 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64 }) + kEndOfTrack),
            "past 4 bytes" },
        { "a tempo of the wrong length", header1 + Chunk("MTrk", Bytes({ 0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1 }) + kEndOfTrack),
            "a Set Tempo event 2 bytes long, not 3" },
        { "a real-time status as an event", header1 + Chunk("MTrk", Bytes({ 0x00, 0xF8 }) + kEndOfTrack), "F8, which is no track event" },
    };
    for (const auto& [what, file, reason] : cases) {
        const Read read = ReadAll(file);
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(reason))) << what << ": " << read.error.toStdString();
        EXPECT_TRUE(read.events.empty()) << what;
    }
    // A bad event in the last track: the good first track is not given either.
    const Read late = ReadAll(Header(1, 2, 96) + Chunk("MTrk", note + kEndOfTrack) + Chunk("MTrk", Bytes({ 0x00, 0x3C }) + kEndOfTrack));
    // Messages count tracks from 1, unlike the track field of an event.
    EXPECT_TRUE(late.error.startsWith("track 2:")) << late.error.toStdString();
    EXPECT_TRUE(late.events.empty());
}

TEST(MidiFileReader, ChunksOfOtherTypesArePassedOverAndEndOfTrackEndsTheTrack)
{
    // The unknown chunk has to be skipped by its own length and must not count towards the one
    // track the header names. The note after End of Track is well formed, so it would show up as
    // an event if reading went on to the chunk's end.
    const QByteArray file = Header(0, 1, 96) + Chunk("XFIH", "private") + Chunk("MTrk", kEndOfTrack + Bytes({ 0x00, 0x90, 0x3C, 0x64 }));
    const Read read = ReadAll(file);
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.events.empty());
}

// The rows of a capture as the list shows them: a line per row, its six cells.
QStringList Lines(const RowView& view)
{
    return RowTexts(view, QStringLiteral(" | "));
}

// Joined, so that a difference reads as text.
std::string Joined(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

// Opens the bytes as a capture and gives its rows as text. If that fails, the error text stands in
// for the rows, so the caller's comparison shows the reason. The name matters for a SysEx file,
// whose rows show it as their device.
std::string OpenedLines(const QByteArray& file, const QString& name = "x.mid")
{
    OpenedCapture opened = CaptureFromFileBytes(file, name);
    // Not a fatal check: GoogleTest's ASSERT macros return without a value and so do not compile
    // in a function that returns a string.
    EXPECT_EQ(opened.error, "");
    return opened.capture ? Joined(Lines(opened.capture->View())) : opened.error.toStdString();
}

TEST(CaptureFile, TracksBecomeDevicesAndTheirRowsAreThoseOfTheLiveList)
{
    // The second note comes 10 ticks later by running status with velocity 0, and its row still
    // reads Note On, as it was sent.
    const QByteArray keys = Bytes({ 0x00, 0xFF, 0x03, 0x04, 'K', 'e', 'y', 's', 0x00, 0x90, 0x3C, 0x64, 0x0A, 0x3C, 0x00 }) + kEndOfTrack;
    // Delta 5, a SysEx, then an escape holding FA, which becomes the Start row. The track has no
    // name and is shown by its place in the file, counted from 1 with the empty first track
    // included: Track 3. Its rows at 5 ms sort between the two notes of Keys.
    const QByteArray unnamed = Bytes({ 0x05, 0xF0, 0x04, 0x7E, 0x7F, 0x06, 0xF7, 0x00, 0xF7, 0x01, 0xFA }) + kEndOfTrack;
    // 500 ticks a quarter at the default 120 a minute: a tick a millisecond.
    EXPECT_EQ(OpenedLines(Header(1, 3, 500) + Chunk("MTrk", kEndOfTrack) + Chunk("MTrk", keys) + Chunk("MTrk", unnamed)),
        Joined({ "0 | Keys | Note On | 1 | 60 (C 5) | 100",
            "5 | Track 3 | SysEx start byte:240 |  |  | ",
            " |  | SysEx byte:126 |  |  | ",
            " |  | SysEx byte:127 |  |  | ",
            " |  | SysEx byte:6 |  |  | ",
            " |  | SysEx end byte:247 |  |  | ",
            "5 | Track 3 | Start | -- | -- | --",
            "10 | Keys | Note On | 1 | 60 (C 5) | 0" }));
}

TEST(CaptureFile, ASysExFileHoldsMessagesAndNothingElse)
{
    // A SysEx file holds no times, so both messages stand at 0, in file order.
    EXPECT_EQ(OpenedLines(Bytes({ 0xF0, 0x41, 0xF7, 0xF0, 0x43, 0xF7 }), "patch.syx"),
        Joined({ "0 | patch.syx | SysEx start byte:240 |  |  | ", " |  | SysEx byte:65 |  |  | ", " |  | SysEx end byte:247 |  |  | ",
            "0 | patch.syx | SysEx start byte:240 |  |  | ", " |  | SysEx byte:67 |  |  | ", " |  | SysEx end byte:247 |  |  | " }));
    // Byte positions count from 0. The same 90 is reported in two ways: after an F7 it stands
    // outside any message, before one it cuts the open message short.
    const std::vector<std::tuple<QByteArray, const char*>> bad {
        { Bytes({ 0xF0, 0x41, 0x10 }), "it ends inside the SysEx message at byte 0" },
        { Bytes({ 0xF0, 0x41, 0xF7, 0x90 }), "byte 3 (90) stands outside any SysEx message" },
        { Bytes({ 0xF0, 0x41, 0x90, 0xF7 }), "cut short by 90 at byte 2" },
        { QByteArray("GIF89a"), "neither a MIDI file nor a SysEx file" },
    };
    for (const auto& [file, reason] : bad) {
        const OpenedCapture opened = CaptureFromFileBytes(file, "bad.syx");
        EXPECT_FALSE(opened.capture);
        EXPECT_TRUE(opened.error.contains(QString::fromUtf8(reason))) << opened.error.toStdString();
    }
}

TEST(CaptureFile, AFileOnDiskIsNamedInWhatWentWrong)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("song.mid");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Header(2, 1, 96) + Chunk("MTrk", kEndOfTrack));
    // Closed before it is opened again, so that the buffered bytes are on disk.
    file.close();
    EXPECT_EQ(OpenFileAsCapture(path).error,
        "song.mid could not be opened: it is a format 2 MIDI file (independent patterns, not played together), which cannot be shown as one capture.");
    // Just the beginning is compared, since the rest of the message is not fixed by this test.
    EXPECT_TRUE(OpenFileAsCapture(folder.filePath("none.mid")).error.startsWith("none.mid could not be opened: "));
}

// What is not a regular file is refused before it is opened: opening a FIFO
// waits for a writer, and a device such as /dev/zero never ends. A file is
// never read past the largest size opened.
TEST(CaptureFile, WhatIsNotARegularFileIsRefusedBeforeItIsOpened)
{
    QTemporaryDir folder;
    // Returns the full path. The local QFile flushes and closes as it goes out of scope, so the
    // content is on disk when the caller uses the path.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString song = write("song.mid", Header(0, 1, 96) + Chunk("MTrk", kEndOfTrack));
    const QString empty = write("empty.mid", {});
    const QString large = write("large.mid", Header(0, 1, 96));
    // 150 * 1024 * 1024 shows as 150 MB in the expected message, so a MB there is 1024 * 1024
    // bytes. The file begins with a proper MIDI header, which leaves its size as the reason to
    // refuse it.
    ASSERT_TRUE(QFile::resize(large, 150 * 1024 * 1024)); // sparse: nothing is written
    const QString fifo = folder.filePath("pipe.mid");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.mid"));

    const struct {
        QString path;
        QString error; // empty: it opens
    } cases[] {
        { song, "" },
        { empty, "empty.mid could not be opened: it is empty." },
        { folder.filePath("folder.mid"), "folder.mid could not be opened: it is a folder." },
        { fifo, "pipe.mid could not be opened: it is not a regular file (a pipe, a device or a socket), and only files are read." },
        { "/dev/zero", "zero could not be opened: it is not a regular file (a pipe, a device or a socket), and only files are read." },
        { large, "large.mid could not be opened: it is 150 MB, larger than any MIDI file (at most 100 MB are opened)." },
    };
    for (const auto& [path, error] : cases) {
        // On a thread of its own, so that a blocking open fails the test instead of hanging it.
        auto opening = std::async(std::launch::async, [path = path] { return OpenFileAsCapture(path); });
        // Failing alone would not be enough: a future from std::async waits for its thread when
        // destroyed, so a blocked open would hang the test at the end of this pass.
        if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << path.toStdString() << " blocked the open";
            // A FIFO opened for reading waits until someone opens it for writing. The non-blocking
            // flag keeps this open from waiting in turn if no reader is there.
            const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); // lets a FIFO's open go on
            opening.wait();
            close(writer);
            continue;
        }
        const OpenedCapture opened = opening.get();
        EXPECT_EQ(opened.error, error) << path.toStdString();
        // A capture is present exactly when there is no error.
        EXPECT_EQ(opened.capture != nullptr, error.isEmpty()) << path.toStdString();
    }
}

// A file its reader may not read is refused with the system's reason. Root
// reads every file, so the open is tried by a child that is nobody.
TEST(CaptureFile, AFileThatMayNotBeReadIsRefusedWithTheReason)
{
    QTemporaryDir folder;
    // QTemporaryDir makes a folder that its owner alone may enter. Opened up, it lets the child
    // reach the file, so that the refusal comes from the file's own mode.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString locked = folder.filePath("locked.mid");
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Header(0, 1, 96) + Chunk("MTrk", kEndOfTrack));
    }
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    // The child's checks would not reach this process, so it sends the error text through a pipe
    // and the parent compares it.
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on each path. Returning would run the rest of the test program
    // twice and let the child's copy of folder delete the directory under the parent.
    if (child == 0) {
        close(said[0]);
        constexpr uid_t kNobody = 65534;
        // Groups and group id are given up before the user id, because once root is gone the
        // process may no longer change them. Without root the step is skipped: mode 0 already
        // shuts out the file's owner.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(2);
        const QByteArray error = OpenFileAsCapture(locked).error.toUtf8();
        // Exit code 3 means the text was not written in full. Had the file opened, the error would
        // be empty, zero bytes would count as success, and the parent's comparison would fail
        // instead.
        _exit(write(said[1], error.constData(), static_cast<size_t>(error.size())) == error.size() ? 0 : 3);
    }
    // As long as the parent holds its own write end open, the read loop below would not see the
    // end of the data.
    close(said[1]);
    QByteArray error;
    char buffer[512];
    for (ssize_t got; (got = read(said[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<qsizetype>(got));
    close(said[0]);
    int status = 0;
    // Waited for after the pipe is drained, so a child still writing cannot be left blocked. This
    // also collects the child and its exit code.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become nobody or say why";
    EXPECT_EQ(QString::fromUtf8(error), "locked.mid could not be opened: Permission denied.");
}

// A capture made as the live one is: PortMidi's words through the decoder.
using LiveCapture = WordsCapture;

// Writes all rows of the view into memory and gives the file's bytes.
QByteArray Written(const RowView& view)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteMidiFile(view, view.Count(), out));
    return out.data();
}

TEST(MidiFileWriter, ACaptureSavedAndOpenedAgainShowsTheSameRows)
{
    LiveCapture live;
    const uint32_t keys = live.Device("Keys");
    const uint32_t board = live.Device("Board");
    live.Word(keys, 7000, 0x643C90);     // Note On
    live.Word(keys, 7004, 0x0740B0);     // Control Change
    // The first byte of a message is the lowest of its word, so this is F0 7E 7E 09, followed by
    // 05 06 7F 01 and F7. The three words have to come back as one SysEx.
    live.Word(board, 7010, 0x097E7EF0);  // a SysEx over two reads
    live.Word(board, 7012, 0x017F0605);
    live.Word(board, 7012, 0xF7);
    live.Word(keys, 7020, 0x402000E0);   // Pitch Bend
    live.Word(keys, 7021, 0x05C0);       // Program Change
    live.Word(board, 7022, 0x20A1);      // Channel Aftertouch
    live.Word(board, 7023, 0x40203CA1);  // Aftertouch
    live.Word(keys, 7500, 0x003C80);     // Note Off
    // Published after the last word and before the view is read, as in the other writer tests.
    live.rows.Publish();
    // Checked first, because the rows could not match in full if the writer had to leave something
    // out.
    EXPECT_FALSE(LeftOutOfMidiFile(live.view, live.view.Count()).Any());
    // (Rows of different devices in the same millisecond would come a track at a time.)
    EXPECT_EQ(OpenedLines(Written(live.view)), Joined(Lines(live.view)));
}

// A capture left running for days: a device silent for longer than one
// delta time can say (0x0FFFFFFF ticks, some 74 hours at a tick a
// millisecond) keeps its times.
TEST(MidiFileWriter, MessagesDaysApartKeepTheirTimes)
{
    LiveCapture live;
    const uint32_t keys = live.Device("Keys");
    const uint32_t pads = live.Device("Pads");
    // The latest time below, 231 hours and 7 seconds, is 831,607,000 ms and still fits a signed
    // 32-bit value.
    constexpr int32_t kHour = 60 * 60 * 1000;
    live.Word(keys, 7000, 0x643C90);
    live.Word(pads, 7001, 0x643D90);
    live.Word(keys, 7000 + 80 * kHour, 0x003C80);  // a delta just past the longest
    // 230 hours are 828,000,000 ticks: three of the longest deltas cover 805,306,365 and leave
    // 22,693,635. Whatever carries the extra time in the file must add no row, since the rows are
    // compared one for one.
    live.Word(pads, 7001 + 230 * kHour, 0x003D80); // three of them
    live.Word(keys, 7000 + 231 * kHour, 0x0740B0);
    live.rows.Publish();
    EXPECT_EQ(OpenedLines(Written(live.view)), Joined(Lines(live.view)));
}

TEST(MidiFileWriter, WhatAMidiFileCannotHoldIsCountedAndLeftOut)
{
    LiveCapture live;
    const uint32_t keys = live.Device("Keys");
    live.Word(keys, 99, 0xF8);        // a clock
    live.Word(keys, 100, 0x0201F0);   // cut short by the note
    live.Word(keys, 101, 0x643C90);
    live.Word(keys, 102, 0xF8F0);     // a SysEx with a clock inside, lost to an overflow
    live.Overflow(keys);
    live.Word(keys, 103, 0x643D90);
    live.Word(keys, 103, 0x2010F2);   // a song position
    live.Word(keys, 104, 0x0301F0);   // still arriving
    live.rows.Publish();
    const MidiFileLeftOut leftOut = LeftOutOfMidiFile(live.view, live.view.Count());
    // The clock at 99, the clock inside the SysEx at 102 and the song position.
    EXPECT_EQ(leftOut.systemMessages, 3);
    // The SysEx cut off by the note, the one lost to the overflow and the one with no F7 yet when
    // the rows are published.
    EXPECT_EQ(leftOut.cutShortSysEx, 3);
    EXPECT_EQ(leftOut.overflowRows, 1);
    EXPECT_EQ(leftOut.Note(),
        "3 system messages (clock, start, stop, time code and the like) are left out: a MIDI file keeps time by its own tempo. "
        "3 SysEx messages that were cut short or are still arriving are left out. 1 Buffer Overflow row is kept as a marker only.");
    // The overflow marker is in the file but gives no row when opened, and both notes keep their
    // original times.
    EXPECT_EQ(OpenedLines(Written(live.view)),
        Joined({ "101 | Keys | Note On | 1 | 60 (C 5) | 100", "103 | Keys | Note On | 1 | 61 (C# 5) | 100" }));
    EXPECT_EQ(MidiFileLeftOut {}.Note(), "");
}

TEST(MidiFileWriter, TheFileIsLaidOutAsTheDefinitionSays)
{
    LiveCapture live;
    // The ë takes two bytes in UTF-8, so the name's length in the file must be 5, not its 4
    // characters.
    const uint32_t keys = live.Device("Këys");
    live.Word(keys, 61000, 0x643C90);
    live.Word(keys, 61250, 0x003C80);
    live.rows.Publish();
    const QByteArray file = Written(live.view);
    // Format 1, two tracks, 500 ticks a quarter.
    EXPECT_EQ(file.left(14), Header(1, 2, 500));
    // The tempo track: 1 min 1 s as an SMPTE Offset at 30 frames a second, then 500,000 µs a quarter.
    const QByteArray tempo = Bytes({ 0x00, 0xFF, 0x54, 0x05, 0x60, 0x01, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }) + kEndOfTrack;
    // 14 skips the header chunk, and 8 is the track's type and length before its body.
    EXPECT_EQ(file.mid(14, 8 + tempo.size()), Chunk("MTrk", tempo));
    const QByteArray name = QString("Këys").toUtf8();
    // The SMPTE Offset already holds the 61 seconds, so the first note has a delta of 0. The Note
    // Off follows 250 ticks later, written 81 7A.
    const QByteArray keysTrack = Bytes({ 0x00, 0xFF, 0x03, static_cast<int>(name.size()) }) + name
        + Bytes({ 0x00, 0x90, 0x3C, 0x64, 0x81, 0x7A, 0x80, 0x3C, 0x00 }) + kEndOfTrack;
    // 22 is the header's 14 bytes plus the 8 before the tempo body. Taking everything to the end
    // also proves that nothing follows the second track.
    EXPECT_EQ(file.mid(22 + tempo.size()), Chunk("MTrk", keysTrack));
}

TEST(MidiFileWriter, AnIndependentReaderReadsWhatIsWritten)
{
    LiveCapture live;
    const uint32_t keys = live.Device("Keys");
    live.Word(keys, 2000, 0x643C90);
    live.Word(keys, 2000, 0x097E7EF0);
    live.Word(keys, 2000, 0xF7);
    live.Word(keys, 3000, 0x003C80);
    live.rows.Publish();
    QTemporaryDir folder;
    const QString path = folder.filePath("capture.mid");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Written(live.view));
    file.close();
    QProcess mido;
    // The path is handed to the script as its first argument. Fields a message lacks print as
    // blanks or an empty list, so each line keeps the same shape.
    mido.start("/usr/bin/python3", { "-c",
                                       "import sys, mido\n"
                                       "f = mido.MidiFile(sys.argv[1])\n"
                                       "print(f.type, f.ticks_per_beat, len(f.tracks))\n"
                                       "for m in mido.merge_tracks(f.tracks):\n"
                                       "    if m.type in ('note_on', 'note_off', 'sysex', 'track_name', 'set_tempo'):\n"
                                       "        print(m.time, m.type, getattr(m, 'name', ''), getattr(m, 'tempo', ''), list(getattr(m, 'data', [])))\n",
                                       path });
    // False if Python cannot be started or does not finish within 30 seconds.
    ASSERT_TRUE(mido.waitForFinished(30000));
    EXPECT_EQ(mido.exitCode(), 0) << mido.readAllStandardError().toStdString();
    // The merged times are deltas in ticks, so the Note Off shows 1000, its distance from the
    // SysEx. The start at 2000 ms lies in the SMPTE Offset, which the script does not print. mido
    // gives SysEx data without F0 and F7, and 7E 7E 09 is 126, 126, 9.
    EXPECT_EQ(QString::fromUtf8(mido.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        QStringList({ "1 500 2", "0 set_tempo  500000 []", "0 track_name Keys  []", "0 note_on   []", "0 sysex   [126, 126, 9]",
            "1000 note_off   []" }));
}

} // namespace
