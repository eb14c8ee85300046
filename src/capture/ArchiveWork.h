#pragma once

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "capture/MessageArchive.h"

// A sink (the live state, the timeline's summary) worked out from every
// message of an archive on a thread of its own: a long capture file takes
// seconds to read through. A short one (up to kAtOnce messages: a few
// milliseconds at most) is worked out at once, without a thread to start
// and join. When it is done, `done` runs on the thread of `owner` (never once the
// owner is gone), which takes the sink with Finish.
template <class Sink>
class ArchiveWork {
public:
    static constexpr int kAtOnce = 4096;

    ArchiveWork() = default;
    ArchiveWork(const ArchiveWork&) = delete;
    ArchiveWork& operator=(const ArchiveWork&) = delete;
    ~ArchiveWork()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    template <class Done>
    void Start(std::unique_ptr<const MessageArchive> reader, QObject* owner, Done done)
    {
        total_ = reader->Count();
        started_ = true;
        if (total_ <= kAtOnce) {
            Work(*reader);
            QMetaObject::invokeMethod(owner, done, Qt::QueuedConnection);
            return;
        }
        thread_ = std::thread([this, reader = std::move(reader), owner, done] {
            if (Work(*reader))
                QMetaObject::invokeMethod(owner, done, Qt::QueuedConnection);
        });
    }
    // Started and not yet finished.
    bool Working() const { return started_; }
    // How far it is, in percent.
    int Percent() const { return total_ == 0 ? 100 : static_cast<int>(int64_t { worked_ } * 100 / total_); }
    // Waits for it to end; the sink, every message given (none when it was never started).
    std::unique_ptr<Sink> Finish()
    {
        if (thread_.joinable())
            thread_.join();
        started_ = false;
        return std::move(made_);
    }

private:
    // Gives the sink every message, a batch at a time; false when it was stopped first.
    bool Work(const MessageArchive& reader)
    {
        auto sink = std::make_unique<Sink>();
        constexpr int kBatch = 1 << 16;
        for (int from = 0; from < reader.Count(); from += kBatch) {
            if (stop_)
                return false;
            const int to = std::min(reader.Count(), from + kBatch);
            ForEachArchived(reader, from, to, [&](int id, const Message& message) { sink->Take(id, message); });
            worked_ = to;
        }
        sink->Flush();
        made_ = std::move(sink);
        return true;
    }

    std::thread thread_;
    bool started_ = false; // and not yet finished
    std::atomic<bool> stop_ = false;
    std::atomic<int> worked_ = 0;
    int total_ = 0;
    std::unique_ptr<Sink> made_;
};
