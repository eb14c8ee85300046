// Fuzz target: the Standard MIDI File reader (src/files/MidiFileReader, also
// in a RIFF "RMID" file) and its opening as a capture (CaptureFromFileBytes),
// alone, with no window.
//
// Each input is opened three ways: as a file as it is; as the one track of a
// file of format 1 at 96 ticks a quarter note (so that the bytes are read as
// events from the first); and as the "data" chunk of a RIFF MIDI file.
//
// Beyond "no crash, no sanitizer report", each is checked for what a user
// relies on:
//   - the reader gives no event of a file it finds something wrong with, and
//     the file opens exactly when the reader finds nothing wrong;
//   - the events come track by track, each track's in time order, each with
//     the bytes its kind has, a SysEx's and an escape's inside the file;
//   - every row of what opens can be drawn;
//   - what opens, saved as a MIDI file and opened again, holds the same
//     messages as far as a MIDI file can hold them (MidiFileRoundTrip).

#include <cstdint>

#include "FuzzSupport.h"
#include "MidiFileRoundTrip.h"
#include "capture/DataRow.h"
#include "capture/StoredCapture.h"
#include "files/MidiFileReader.h"
#include "files/OpenedFile.h"

namespace {

constexpr const char* kTarget = "midi_file_fuzz";
constexpr int kRowsDrawn = 4000; // enough rows to see every kind, however long the file

[[noreturn]] void Fail(const char* what)
{
    FuzzCheckFailed(kTarget, what);
}

QByteArray BigEndian(uint32_t value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes;
}

QByteArray LittleEndian(uint32_t value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes;
}

// Reads the file's events, checking them as they come; returns what the
// reader found wrong with the file.
QString ReadEvents(const QByteArray& file)
{
    MidiFileLayout layout;
    int events = 0;
    int lastTrack = 0;
    int32_t lastWhen = 0;
    const auto* begin = reinterpret_cast<const uint8_t*>(file.constData());
    const uint8_t* end = begin + file.size();
    const QString error = ReadMidiFile(file, layout, [&](const MidiFileEvent& event) {
        ++events;
        if (event.track < lastTrack || event.track >= layout.trackNames.size())
            Fail("an event of a track out of order, or of a track the file does not have");
        if (event.track != lastTrack)
            lastWhen = 0;
        if (event.when < lastWhen)
            Fail("a track's events went back in time");
        lastTrack = event.track;
        lastWhen = event.when;
        if (event.kind == MidiFileEvent::Kind::Message) {
            if (event.size < 1 || event.size > 3 || event.bytes[0] < 0x80 || event.bytes[0] >= 0xF0)
                Fail("a MIDI event that is no channel message");
        } else if (event.size > 0 && (event.bytes < begin || event.bytes + event.size > end)) {
            Fail("a SysEx or escape event whose bytes are outside the file");
        }
    });
    if (!error.isEmpty() && events > 0)
        Fail("a file the reader found something wrong with gave events");
    return error;
}

void Open(const QByteArray& file)
{
    const QString error = ReadEvents(file);
    const OpenedCapture opened = CaptureFromFileBytes(file, QStringLiteral("fuzz.mid"));
    const bool midi = file.startsWith("MThd") || file.startsWith("RIFF");
    if (midi && (opened.capture != nullptr) != error.isEmpty())
        Fail("a MIDI file opened otherwise than its reader read it");
    if (!opened.capture) {
        if (opened.error.isEmpty())
            Fail("a file that did not open, with no reason given");
        return;
    }
    const RowView& view = opened.capture->View();
    for (int row = 0; row < std::min(view.Count(), kRowsDrawn); ++row)
        for (int column = 0; column < kDataListColumns; ++column)
            (void)view.Text(row, column);
    CheckSavedAsMidiFileAndOpenedAgain(*opened.capture, kTarget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw = FuzzBytes(data, size);
    Open(raw);
    // A header of format 1, one track, 96 ticks a quarter; the input as the track.
    Open(QByteArray("MThd") + BigEndian(6) + QByteArray("\x00\x01\x00\x01\x00\x60", 6) + QByteArray("MTrk")
        + BigEndian(static_cast<uint32_t>(size)) + raw);
    // A RIFF MIDI file: the input as its "data" chunk, padded to an even size.
    const QByteArray padded = size % 2 ? raw + '\0' : raw;
    Open(QByteArray("RIFF") + LittleEndian(static_cast<uint32_t>(12 + padded.size())) + QByteArray("RMIDdata")
        + LittleEndian(static_cast<uint32_t>(size)) + padded);
    return 0;
}
