#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "files/CaptureFileReader.h"
#include "files/CaptureFileWriter.h"

class CapturedRows;

// The live capture's file: it begins when the capture begins and goes on in
// a new one after each Clear (CaptureFileWriter writes it), and it is the live capture's store beyond what memory keeps:
// once more than kKeptInMemory messages are held, the older ones are let go
// and read back from the file.
class LiveCaptureFile {
public:
    static constexpr int kKeptInMemory = 1 << 21;

    // Names the file of a capture that begins at the time given.
    using NewFile = std::function<CaptureFileWriter::Begin(const CaptureClock& started)>;

    // `rows` is the live capture's, whose device names it writes; `started`
    // says when the capture began (its start, or its last Clear).
    LiveCaptureFile(NewFile newFile, CapturedRows& rows, std::function<CaptureClock()> started, int keptInMemory = kKeptInMemory);
    ~LiveCaptureFile();

    // The writer, to be connected to the capture's stage.
    CaptureFileWriter& Writer() { return *writer_; }
    // Begins the capture's file.
    void Start();
    // After each burst: takes in what the writer wrote, and lets go of what
    // memory need not keep.
    void Published();
    // The file of the capture going on, and why writing stopped (empty while it goes on).
    const QString& Path() const { return current_; }
    QString Failure() const { return writer_->Failure(); }

private:
    CaptureFileWriter::Begin NewCapture();

    NewFile newFile_;
    CapturedRows& rows_;
    std::function<CaptureClock()> started_;
    const int keptInMemory_;
    std::unique_ptr<CaptureFileWriter> writer_;
    QString current_; // the file of the capture the rows hold
    std::shared_ptr<CaptureFileReader> reader_; // reads current_ back
    QString unreadable_; // a file a block of which could not be read back: its messages stay in memory
    QTimer handOver_;    // a block the writer gathers goes to the disk though no tick comes after it
};
