#include "midi/PortMidiThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>

#include <portmidi.h>
#include <porttime.h>

struct PortMidiThread::Stream {
    PortMidiStream* handle = nullptr;
    std::shared_ptr<InputEventQueue> queue;
    QString name;
    PortMidiWords words; // which bytes of each word the device sent
    bool readSinceOverrunCheck = false;
    // Events PortMidi has handed to this stream's queue so far (counted by
    // its time procedure), and that count when the stream was last read empty.
    std::unique_ptr<std::atomic<uint64_t>> handedOver = std::make_unique<std::atomic<uint64_t>>(0);
    uint64_t handedWhenReadEmpty = 0;

    bool HandedSinceReadEmpty() const { return handedOver->load(std::memory_order_acquire) != handedWhenReadEmpty; }
};

// A send under way: whom to, what and when, and how it stands.
struct PortMidiThread::Sending {
    QString name;
    int occurrence = 1;
    OutputSchedule schedule;
    std::shared_ptr<OutputSend> progress;
    int64_t startUs = 0; // when it began: the sends before it to the same output had ended
    bool begun = false;
    bool cancelAsked = false;
};

namespace {

// A stream's time procedure. PortMidi stamps each event with it as it puts
// the event into the stream's queue; on ALSA that happens during any read of
// any stream, since every read moves everything the sequencer holds into the
// streams' queues. Counting the calls tells which streams were handed events
// after they were last read empty: without it, an event handed to a stream
// that was already read in a pass would wait, unread, while the sequencer's
// descriptor says nothing is left. Stamps are PortTime's: it runs from its
// first start for the whole process, so "When" goes on across
// re-initialisations (PortMidi's own ALSA queue starts again near 0).
PmTimestamp StampAndCount(void* handedOver)
{
    static_cast<std::atomic<uint64_t>*>(handedOver)->fetch_add(1, std::memory_order_acq_rel);
    return Pt_Time();
}

// PortMidi's filter for what the program asks to read.
int32_t FiltersFor(bool activeSensingRead)
{
    return activeSensingRead ? 0 : PM_FILT_ACTIVE;
}

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

QString ErrorText(PmError error)
{
    if (error == pmHostError) {
        char text[PM_HOST_ERROR_MSG_LEN] = {};
        Pm_GetHostErrorText(text, sizeof text);
        if (text[0] != '\0')
            return QString::fromLocal8Bit(text);
    }
    return QString::fromUtf8(Pm_GetErrorText(error));
}

QString OutputName(const QString& name, int occurrence)
{
    return occurrence > 1 ? QStringLiteral("%1 %2").arg(name).arg(occurrence) : name;
}

} // namespace

PortMidiThread::PortMidiThread(Polling polling, std::unique_ptr<KernelInputQueue> kernelQueue)
    : polling_(polling)
    , kernelQueue_(std::move(kernelQueue))
    , sleep_(polling == Polling::OwnThread ? InputSleep::Make() : nullptr)
{
    if (polling_ == Polling::OwnThread)
        thread_ = std::thread([this] { Run(); });
    OnMidiThread([this] {
        if (!Pt_Started())
            Pt_Start(1, nullptr, nullptr);
        programPort_ = ProgramPort::Open();
        sequencerSysEx_ = SequencerSysEx::Open();
    });
}

int32_t PortMidiThread::Now()
{
    return Pt_Started() ? Pt_Time() : 0;
}

PortMidiThread::~PortMidiThread()
{
    OnMidiThread([this] {
        CloseAll();
        for (const std::unique_ptr<Sending>& sending : sends_)
            sending->progress->Ended(OutputSend::State::Cancelled);
        sends_.clear();
        if (initialized_)
            Pm_Terminate();
        initialized_ = false;
        programPort_.reset();
        sequencerSysEx_.reset();
    });
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (sleep_)
            sleep_->Wake();
        thread_.join();
    }
}

MidiDevices PortMidiThread::Rebuild(int32_t bufferSize)
{
    MidiDevices found;
    std::vector<OpenedInput>& inputs = found.inputs;
    OnMidiThread([&] {
        ReInitialize();
        if (sequencerSysEx_)
            sequencerSysEx_->Forget();
        const int count = Pm_CountDevices();
        for (int device = 0; device < count; ++device) {
            const PmDeviceInfo* info = Pm_GetDeviceInfo(device);
            if (!info)
                continue;
            const QString name = QString::fromUtf8(info->name ? info->name : "");
            // PortMidi lists the program's own port among the outputs: nothing is sent to it from here.
            if (info->output && !(programPort_ && name == ProgramPort::kName)) {
                const auto sameName = std::count_if(found.outputs.begin(), found.outputs.end(),
                    [&](const OutputDevice& output) { return output.name == name; });
                const int occurrence = static_cast<int>(sameName) + 1;
                std::shared_ptr<InputEventQueue>& sent = sentQueues_[{ name, occurrence }];
                if (!sent)
                    sent = std::make_shared<InputEventQueue>();
                found.outputs.push_back({ device, name, occurrence, sent });
            }
            if (!info->input)
                continue;
            OpenedInput input;
            input.device = device;
            input.name = name;
            Stream stream;
            input.openResult
                = Pm_OpenInput(&stream.handle, device, nullptr, bufferSize, &StampAndCount, stream.handedOver.get());
            if (input.Opened() && stream.handle) {
                if (activeSensingRead_) // PortMidi opens a stream with active sensing filtered
                    Pm_SetFilter(stream.handle, FiltersFor(activeSensingRead_));
                input.queue = std::make_shared<InputEventQueue>();
                stream.queue = input.queue;
                stream.name = input.name;
                streams_.push_back(std::move(stream));
            }
            inputs.push_back(std::move(input));
        }
        outputs_ = found.outputs;
        if (programPort_)
            found.programPort = programPortQueue_;
        nextSendDueUs_ = WriteDueOutputs(); // sends go on on the devices as they are now
    });
    return found;
}

void PortMidiThread::SetActiveSensingRead(bool read)
{
    OnMidiThread([this, read] {
        activeSensingRead_ = read;
        for (Stream& stream : streams_)
            Pm_SetFilter(stream.handle, FiltersFor(activeSensingRead_));
    });
}

void PortMidiThread::Release()
{
    OnMidiThread([this] { ReInitialize(); });
}

void PortMidiThread::PollOnce()
{
    OnMidiThread([this] {
        if (polling_ == Polling::ByCaller)
            nextSendDueUs_ = WriteDueOutputs(); // no thread writes sends in the background
        PollPass();
    });
}

void PortMidiThread::OnQueued(std::function<void()> queued)
{
    OnMidiThread([&] { queued_ = std::move(queued); });
}

bool PortMidiThread::WaitsForInput()
{
    bool waits = false;
    OnMidiThread([&] { waits = WaitingForInput(); });
    return waits;
}

void PortMidiThread::OnMidiThread(const std::function<void()>& step)
{
    if (polling_ == Polling::ByCaller) {
        step();
        return;
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_; }); // one step at a time
    pending_ = step;
    const uint64_t ticket = ++stepsAsked_;
    wake_.notify_all();
    if (sleep_)
        sleep_->Wake();
    done_.wait(lock, [&] { return stepsDone_ >= ticket; });
}

void PortMidiThread::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pending_) {
            const std::function<void()> step = pending_; // stays pending until it has run
            lock.unlock();
            step();
            lock.lock();
            pending_ = nullptr;
            ++stepsDone_;
            done_.notify_all();
            continue;
        }
        if (stopping_)
            return;
        if (!Reading()) {
            // Nothing to read: sleep until asked for something, or until a send's next piece is due.
            if (nextSendDueUs_ < 0)
                wake_.wait(lock, [this] { return Asked(); });
            else
                wake_.wait_for(lock, std::chrono::microseconds(std::max<int64_t>(nextSendDueUs_ - NowUs(), 0)), [this] { return Asked(); });
            if (!Asked()) {
                lock.unlock();
                nextSendDueUs_ = WriteDueOutputs();
                lock.lock();
            }
            continue;
        }
        lock.unlock();
        if (nextSendDueUs_ >= 0 && NowUs() >= nextSendDueUs_)
            nextSendDueUs_ = WriteDueOutputs();
        SleepUntilInput(PollPass());
        lock.lock();
    }
}

bool PortMidiThread::PollPass()
{
    bool readAny = false;
    if (programPort_ && programPort_->Read(*programPortQueue_, Pt_Time())) {
        readAny = true;
        NoteQueued(true);
    }
    const bool allRead = ReadAllStreams(readAny);
    const int64_t now = NowMs();
    // Input goes on when this pass reads and so did the last, a moment ago
    // (a clock's messages come pass after pass too, but far apart).
    inputGoesOn_ = readAny && readLastPass_ && now - lastEventMs_ <= kFloodGapMs;
    readLastPass_ = readAny;
    if (readAny) {
        lastEventMs_ = now;
        overrunCheckOwed_ = true;
    }
    // PortMidi took input since the last pass, even if its filter kept all
    // of it (active sensing).
    const uint64_t handed = HandedOverSoFar();
    if (readAny || handed != handedAtLastPass_)
        idleWakeUps_ = 0;
    handedAtLastPass_ = handed;
    if (WaitingForInput()) {
        if (overrunCheckOwed_ && now - lastOverrunCheckMs_ >= kOverrunCheckIntervalMs)
            CheckKernelOverruns();
    } else {
        const int64_t interval = readAny ? kOverrunCheckIntervalMs : kQuietOverrunCheckIntervalMs;
        if (now - lastOverrunCheckMs_ >= interval)
            CheckKernelOverruns();
    }
    if (queuedSinceNotice_ && queued_ && (urgentSinceNotice_ || now - pulsesHeldSinceMs_ >= kPulseHoldMs)) {
        queuedSinceNotice_ = false;
        urgentSinceNotice_ = false;
        queued_();
    }
    return !allRead;
}

bool PortMidiThread::IsPulse(uint32_t message)
{
    const uint32_t status = message & 0xFFu;
    return status == 0xF8 || status == 0xFE;
}

void PortMidiThread::NoteQueued(bool urgent)
{
    if (!queuedSinceNotice_)
        pulsesHeldSinceMs_ = NowMs();
    queuedSinceNotice_ = true;
    urgentSinceNotice_ = urgentSinceNotice_ || urgent;
}

uint64_t PortMidiThread::HandedOverSoFar() const
{
    uint64_t handed = 0;
    for (const Stream& stream : streams_)
        handed += stream.handedOver->load(std::memory_order_acquire);
    return handed;
}

bool PortMidiThread::ReadAllStreams(bool& readAny)
{
    for (int pass = 0; pass < kMostRereads; ++pass) {
        for (Stream& stream : streams_)
            if (pass == 0 || stream.HandedSinceReadEmpty())
                readAny = ReadStream(stream) || readAny;
        if (std::none_of(streams_.begin(), streams_.end(), [](const Stream& s) { return s.HandedSinceReadEmpty(); }))
            return true;
    }
    return false;
}

void PortMidiThread::SleepUntilInput(bool inputLeft)
{
    // While input goes on pass after pass (a flood), the descriptor would
    // wake the thread for each event: it reads on the timer instead, what
    // came in a millisecond at a time, and sleeps on the descriptor again
    // after a pass that finds nothing. A clock's lone messages still wake it
    // once each.
    if (!WaitingForInput() || (inputGoesOn_ && !inputLeft)) {
        SleepOnTimer();
        return;
    }
    switch (sleep_->Sleep(inputDescriptor_, SleepTimeoutMs(inputLeft), programPort_ ? programPort_->Descriptor() : -1)) {
    case InputSleep::Woken::Input:
        overrunCheckOwed_ = true;
        // A descriptor that keeps waking the thread while PortMidi takes
        // nothing would keep a core busy: read on a timer instead.
        if (++idleWakeUps_ > kMostIdleWakeUps)
            inputDescriptor_ = -1;
        break;
    case InputSleep::Woken::Failed:
        inputDescriptor_ = -1; // read on a timer until the next Rebuild
        break;
    case InputSleep::Woken::Asked:
    case InputSleep::Woken::TimedOut:
        break;
    }
}

int PortMidiThread::MsUntilNextSend() const
{
    if (nextSendDueUs_ < 0)
        return -1;
    return static_cast<int>(std::clamp<int64_t>((nextSendDueUs_ - NowUs() + 999) / 1000, 0, INT_MAX));
}

int PortMidiThread::SleepTimeoutMs(bool inputLeft) const
{
    if (inputLeft)
        return 0;
    // The sooner of two timeouts, where -1 is none.
    const auto sooner = [](int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); };
    // Held pulses are announced once they have waited their time.
    const int pulsesDue = queuedSinceNotice_ && queued_
        ? static_cast<int>(std::clamp<int64_t>(pulsesHeldSinceMs_ + kPulseHoldMs - NowMs(), 0, kPulseHoldMs))
        : -1;
    return sooner(MsUntilNextSend(), sooner(pulsesDue, SleepTimeoutWithoutPulses()));
}

int PortMidiThread::SleepTimeoutWithoutPulses() const
{
    if (overrunCheckOwed_)
        return static_cast<int>(std::clamp<int64_t>(lastOverrunCheckMs_ + kOverrunCheckIntervalMs - NowMs(), 0,
            kOverrunCheckIntervalMs));
    // A loss mark waiting for room in a full queue goes in once the display
    // has read some of it.
    if (std::any_of(streams_.begin(), streams_.end(), [](const Stream& s) { return s.queue->LossWaiting(); }))
        return kOverrunCheckIntervalMs;
    return -1;
}

void PortMidiThread::SleepOnTimer()
{
    const bool quiet = NowMs() - lastEventMs_ >= kQuietAfterMs;
    const std::chrono::microseconds interval(quiet ? kQuietPollIntervalUs : kPollIntervalUs);
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, interval, [this] { return Asked(); });
}

bool PortMidiThread::ReadStream(Stream& stream)
{
    PmEvent events[kReadBatch];
    bool readAny = false;
    if (stream.queue->FlushPendingLoss())
        NoteQueued(true);
    for (;;) {
        // Taken before the read: an event handed over during it or later is
        // read on the next pass.
        const uint64_t handedBefore = stream.handedOver->load(std::memory_order_acquire);
        const int read = Pm_Read(stream.handle, events, kReadBatch);
        if (read == pmBufferOverflow) {
            // PortMidi's own queue overflowed and was emptied.
            stream.words.Overflowed();
            stream.queue->PushLoss(LossCause::LibraryQueue, Pt_Time());
            NoteQueued(true);
            continue;
        }
        if (read <= 0) {
            stream.handedWhenReadEmpty = handedBefore;
            return readAny;
        }
        // PortMidi on ALSA stamps some kinds of message a millisecond earlier
        // than others: a device's time never goes back, events are in order.
        int32_t& latest = latestTimestamp_.try_emplace(stream.name, INT32_MIN).first->second;
        for (int i = 0; i < read; ++i) {
            latest = std::max(latest, events[i].timestamp);
            stream.queue->PushEvent(stream.words.Entry(static_cast<uint32_t>(events[i].message), latest));
            NoteQueued(!IsPulse(static_cast<uint32_t>(events[i].message)));
        }
        readAny = true;
        stream.readSinceOverrunCheck = true;
    }
}

void PortMidiThread::CheckKernelOverruns()
{
    lastOverrunCheckMs_ = NowMs();
    overrunCheckOwed_ = false;
    const bool anyRead = std::any_of(streams_.begin(), streams_.end(), [](const Stream& s) { return s.readSinceOverrunCheck; });
    if (!kernelQueue_)
        return;
    const int64_t dropped = kernelQueue_->DroppedEvents();
    if (dropped > droppedSoFar_ && droppedSoFar_ >= 0) {
        // The kernel does not say whose events it dropped: those of the
        // devices that were sending, or of every device if none was.
        for (Stream& stream : streams_)
            if (stream.readSinceOverrunCheck || !anyRead) {
                stream.queue->PushLoss(LossCause::KernelQueue, Pt_Time());
                NoteQueued(true);
            }
    }
    if (dropped >= 0)
        droppedSoFar_ = dropped;
    for (Stream& stream : streams_)
        stream.readSinceOverrunCheck = false;
}

void PortMidiThread::CloseAll()
{
    // What the streams still hold is read before they go.
    for (Stream& stream : streams_)
        ReadStream(stream);
    CheckKernelOverruns();
    for (Stream& stream : streams_)
        Pm_Close(stream.handle);
    streams_.clear();
    CloseOutputs();
}

void PortMidiThread::ReInitialize()
{
    CloseAll();
    if (initialized_)
        Pm_Terminate();
    Pm_Initialize();
    initialized_ = true;
    if (kernelQueue_) {
        kernelQueue_->Enlarge();
        // PortMidi's client is new and no stream is open yet: whatever the
        // kernel drops from here on is lost input, also before the first read.
        droppedSoFar_ = kernelQueue_->DroppedEvents();
    }
    inputDescriptor_ = kernelQueue_ ? kernelQueue_->InputDescriptor() : -1;
    idleWakeUps_ = 0;
}

std::shared_ptr<const OutputSend> PortMidiThread::Send(const QString& name, int occurrence, std::vector<TimedMessage> messages,
    OutputPacing pacing)
{
    auto sending = std::make_unique<Sending>(Sending { name, occurrence, OutputSchedule(std::move(messages), pacing), nullptr });
    sending->progress = std::make_shared<OutputSend>(sending->schedule.TotalBytes());
    std::shared_ptr<const OutputSend> progress = sending->progress;
    OnMidiThread([&] {
        sends_.push_back(std::move(sending));
        nextSendDueUs_ = WriteDueOutputs();
    });
    return progress;
}

void PortMidiThread::Cancel(const std::shared_ptr<const OutputSend>& send)
{
    OnMidiThread([&] {
        for (const std::unique_ptr<Sending>& sending : sends_)
            if (sending->progress == send)
                sending->cancelAsked = true;
        nextSendDueUs_ = WriteDueOutputs();
    });
}

int64_t PortMidiThread::WriteDueOutputs()
{
    bool wrote = false;
    int64_t next = -1;
    // One send at a time to each output: the first asked that has not ended.
    std::vector<std::pair<QString, int>> busy;
    for (auto it = sends_.begin(); it != sends_.end();) {
        Sending& sending = **it;
        const std::pair<QString, int> output { sending.name, sending.occurrence };
        if (std::find(busy.begin(), busy.end(), output) != busy.end()) {
            ++it;
            continue;
        }
        if (!sending.begun) {
            sending.begun = true;
            sending.startUs = NowUs();
        }
        if (sending.cancelAsked) {
            static constexpr uint8_t kEnd[] = { 0xF7 };
            if (sending.schedule.InsideSysEx())
                wrote = WritePiece(sending, kEnd, false) || wrote;
            EndSend(sending, OutputSend::State::Cancelled);
        }
        while (sending.progress->Now() == OutputSend::State::Sending && !sending.schedule.Done()
            && sending.startUs + sending.schedule.NextDueUs() <= NowUs()) {
            if (!WritePiece(sending, sending.schedule.NextPiece(), sending.schedule.NextBeginsMessage()))
                break;
            wrote = true;
            sending.schedule.Written(NowUs() - sending.startUs);
            sending.progress->Written(sending.schedule.BytesWritten());
        }
        if (sending.progress->Now() == OutputSend::State::Sending && sending.schedule.Done())
            EndSend(sending, OutputSend::State::Done);
        if (sending.progress->Now() != OutputSend::State::Sending) {
            // The next send to the same output may begin in this pass.
            it = sends_.erase(it);
            continue;
        }
        busy.push_back(output);
        const int64_t due = sending.startUs + sending.schedule.NextDueUs();
        next = next < 0 ? due : std::min(next, due);
        ++it;
    }
    if (wrote && queued_)
        queued_(); // what was sent is captured by the display
    return next;
}

const OutputDevice* PortMidiThread::FindOutput(const QString& name, int occurrence) const
{
    for (const OutputDevice& output : outputs_)
        if (output.name == name && output.occurrence == occurrence)
            return &output;
    return nullptr;
}

void* PortMidiThread::OutputStream(const OutputDevice& device, QString& error)
{
    if (const auto open = outputStreams_.find(device.device); open != outputStreams_.end())
        return open->second;
    PortMidiStream* stream = nullptr;
    // No latency: each write goes out at once, as the schedule times it.
    const PmError opened = Pm_OpenOutput(&stream, device.device, nullptr, 0, nullptr, nullptr, 0);
    if (opened != pmNoError || !stream) {
        error = QStringLiteral("%1 could not be opened: %2").arg(OutputName(device.name, device.occurrence), ErrorText(opened));
        return nullptr;
    }
    outputStreams_[device.device] = stream;
    return stream;
}

bool PortMidiThread::WritePiece(Sending& sending, std::span<const uint8_t> bytes, bool beginsMessage)
{
    const OutputDevice* device = FindOutput(sending.name, sending.occurrence);
    if (!device) {
        EndSend(sending, OutputSend::State::Failed,
            QStringLiteral("%1 is not there any more").arg(OutputName(sending.name, sending.occurrence)));
        return false;
    }
    QString error;
    const bool sysEx = !beginsMessage || bytes.front() == 0xF0;
    if (sysEx && sequencerSysEx_ && sequencerSysEx_->Write(device->name, device->occurrence, bytes, error)) {
        QueueSent(*device, bytes);
        return true;
    }
    if (!error.isEmpty()) {
        EndSend(sending, OutputSend::State::Failed, error);
        return false;
    }
    auto* stream = static_cast<PortMidiStream*>(OutputStream(*device, error));
    if (!stream) {
        EndSend(sending, OutputSend::State::Failed, error);
        return false;
    }
    PmError written = pmNoError;
    if (!sysEx) {
        written = Pm_WriteShort(stream, 0,
            Pm_Message(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0));
    } else {
        // A SysEx's bytes, four to a word, earliest lowest, as PortMidi takes them.
        std::vector<PmEvent> events((bytes.size() + 3) / 4, PmEvent {});
        for (size_t k = 0; k < bytes.size(); ++k)
            events[k / 4].message |= static_cast<PmMessage>(bytes[k]) << (8 * (k % 4));
        written = Pm_Write(stream, events.data(), static_cast<int32_t>(events.size()));
    }
    if (written < 0) {
        EndSend(sending, OutputSend::State::Failed,
            QStringLiteral("%1 could not be written to: %2").arg(OutputName(device->name, device->occurrence), ErrorText(written)));
        return false;
    }
    QueueSent(*device, bytes);
    return true;
}

void PortMidiThread::QueueSent(const OutputDevice& device, std::span<const uint8_t> bytes)
{
    // As PortMidi would read it back: a message a read, a SysEx four bytes a read.
    const int32_t when = Pt_Time();
    for (size_t at = 0; at < bytes.size(); at += 4) {
        InputEntry entry;
        entry.size = static_cast<uint8_t>(std::min<size_t>(4, bytes.size() - at));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), entry.size, entry.bytes.begin());
        entry.timestamp = when;
        device.sent->PushEvent(entry);
    }
}

void PortMidiThread::EndSend(Sending& sending, OutputSend::State state, const QString& error)
{
    if (sending.progress->Now() == OutputSend::State::Sending)
        sending.progress->Ended(state, error);
}

void PortMidiThread::CloseOutputs()
{
    // PortMidi forgets a SysEx begun with the stream it was begun on: the
    // device gets its F7 now, and the send ends there.
    for (const std::unique_ptr<Sending>& sending : sends_) {
        if (!sending->begun || !sending->schedule.InsideSysEx())
            continue;
        static constexpr uint8_t kEnd[] = { 0xF7 };
        WritePiece(*sending, kEnd, false);
        EndSend(*sending, OutputSend::State::Failed,
            QStringLiteral("the devices were scanned again in the middle of a SysEx message (a device came or went); it was ended with F7"));
    }
    std::erase_if(sends_, [](const std::unique_ptr<Sending>& sending) { return sending->progress->Now() != OutputSend::State::Sending; });
    for (const auto& [device, stream] : outputStreams_)
        Pm_Close(stream);
    outputStreams_.clear();
}
