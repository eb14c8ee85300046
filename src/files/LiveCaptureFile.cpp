#include "files/LiveCaptureFile.h"

#include "capture/CapturedRows.h"

LiveCaptureFile::LiveCaptureFile(NewFile newFile, CapturedRows& rows, std::function<CaptureClock()> started, int keptInMemory)
    : newFile_(std::move(newFile))
    , rows_(rows)
    , started_(std::move(started))
    , keptInMemory_(keptInMemory)
{
    writer_ = std::make_unique<CaptureFileWriter>([this](uint32_t device) { return rows_.Device(device); },
        [this] { return std::optional(NewCapture()); });
    handOver_.setSingleShot(true);
    handOver_.setInterval(CaptureFileWriter::kGatherFor);
    QObject::connect(&handOver_, &QTimer::timeout, [this] { writer_->HandOver(); });
    writer_->GatherFor(CaptureFileWriter::kGatherFor, [this] {
        if (!handOver_.isActive())
            handOver_.start();
    });
}

LiveCaptureFile::~LiveCaptureFile() = default;

CaptureFileWriter::Begin LiveCaptureFile::NewCapture()
{
    // The rows are emptied with each new file: nothing read back from the last one is theirs.
    CaptureFileWriter::Begin begin = newFile_(started_());
    current_ = begin.path;
    reader_.reset();
    unreadable_.clear();
    return begin;
}

void LiveCaptureFile::Start()
{
    writer_->Start(NewCapture());
}

void LiveCaptureFile::Published()
{
    // While ticks come, each hands on a block old enough: the timer is for
    // after the last tick, so a steady clock never wakes the window for it.
    if (handOver_.isActive())
        handOver_.start();
    for (const CaptureFileWriter::Written& block : writer_->TakeWritten()) {
        if (block.path != current_)
            continue; // an earlier capture's last blocks
        if (!reader_ && unreadable_ != current_)
            reader_ = CaptureFileReader::Follow(current_);
        if (reader_ && !reader_->Append(block.offset, *block.block)) {
            // What cannot be read back stays in memory, from here on.
            unreadable_ = current_;
            reader_.reset();
        }
    }
    if (reader_ && writer_->Failure().isEmpty())
        rows_.KeepInMemory(keptInMemory_, reader_);
}
