#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

class StoredCapture;

// A file opened to be looked at as a capture, or why it could not be.
struct OpenedCapture {
    std::unique_ptr<StoredCapture> capture;
    QString error; // "…: it is not a MIDI file …"; empty when opened
    // A capture file: what was lost to damage or a crash, a sentence each,
    // and whether it was closed (else it is one a crash left).
    QStringList lost;
    bool closed = true;
};

// The largest MIDI or SysEx file opened: far beyond any MIDI file, and well
// within memory (a capture file is read as it is shown, whatever its size).
inline constexpr qint64 kLargestMidiFile = qint64 { 100 } * 1024 * 1024;

// Reads a Standard MIDI File (formats 0 and 1, also wrapped in RIFF "RMID")
// or a SysEx file (one or more SysEx messages, F0 to F7, nothing between),
// known by its first bytes, not its name. (OpenFileAsCapture opens capture
// files too.) Each track is a device named by
// the track's name (else "Track N"); a SysEx file's one device is named by
// `fileName`. The rows are those the live capture would make of the same
// bytes, in time order (tracks in file order at equal times).
OpenedCapture CaptureFromFileBytes(QByteArrayView data, const QString& fileName);
// A capture file, a MIDI file or a SysEx file on disk, known by its first
// bytes; the error names the file.
OpenedCapture OpenFileAsCapture(const QString& path);
