#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "midi/InputEventQueue.h"
#include "midi/InputSleep.h"
#include "midi/KernelInputQueue.h"
#include "midi/OutputSchedule.h"
#include "midi/PortMidiWords.h"
#include "midi/ProgramPort.h"
#include "midi/SequencerSysEx.h"

// Input streams are opened with room for this many events in PortMidi's own
// queue; the MIDI thread empties it as soon as input arrives.
inline constexpr int32_t kInputBufferSize = 4096;

// One input device as a rebuild found it.
struct OpenedInput {
    int device = 0;     // PortMidi's device number
    QString name;       // as PortMidi names it
    int openResult = 0; // what opening it returned: 0, or PortMidi's error number
    std::shared_ptr<InputEventQueue> queue; // none when opening failed

    bool Opened() const { return openResult == 0; }
};

// One output device as a rebuild found it.
struct OutputDevice {
    int device = 0; // PortMidi's device number
    QString name;
    int occurrence = 1; // 2 for the second output of the same name
    // What the program wrote to it, as it was written, for the display to
    // capture as sent; the same queue for the device from rebuild to rebuild.
    std::shared_ptr<InputEventQueue> sent;
};

// How one send to an output stands: the MIDI thread writes it, whoever asked
// for the send reads it.
class OutputSend {
public:
    enum class State { Sending, Done, Cancelled, Failed };

    explicit OutputSend(uint64_t totalBytes)
        : totalBytes_(totalBytes)
    {
    }
    State Now() const { return state_.load(std::memory_order_acquire); }
    uint64_t BytesWritten() const { return written_.load(std::memory_order_relaxed); }
    uint64_t TotalBytes() const { return totalBytes_; }
    // Why it failed; read once Now() says Failed.
    const QString& Error() const { return error_; }

private:
    friend class PortMidiThread;
    void Written(uint64_t bytes) { written_.store(bytes, std::memory_order_relaxed); }
    void Ended(State state, QString error = {})
    {
        error_ = std::move(error);
        state_.store(state, std::memory_order_release);
    }

    const uint64_t totalBytes_;
    std::atomic<uint64_t> written_ { 0 };
    std::atomic<State> state_ { State::Sending };
    QString error_;
};

// What a rebuild found: every input (opened) and every output, in device
// order, and what arrives at the program's own port (none where there is none).
struct MidiDevices {
    std::vector<OpenedInput> inputs;
    std::vector<OutputDevice> outputs;
    std::shared_ptr<InputEventQueue> programPort;
};

// The only place that calls PortMidi, for input and output alike. On Linux PortMidi reads the ALSA
// sequencer only when it is called, and the sequencer drops what does not fit
// in PortMidi's queue (2,000 events once KernelInputQueue has grown it from
// 200), so the open streams are read on a thread of their own the moment
// input arrives, and each stream's events wait for the display in an
// InputEventQueue. Initialising, opening, reading, closing and terminating all
// happen on that thread, one at a time, so no call races another and no
// stream is used after PortMidi let it go.
//
// How the thread waits: with no stream open, until asked for something. With
// streams open, where the platform gives a descriptor that signals input (the
// ALSA sequencer's, KernelInputQueue), it sleeps in poll() on it and on its
// own wake-up descriptor for requests, with no timeout while nothing arrives;
// elsewhere (macOS, Windows, no sequencer handle found) it reads the streams
// every millisecond or two.
//
// Polling::ByCaller runs the same steps on the calling thread instead, with
// no thread at all; PollOnce then reads the streams (tests that must know
// exactly when a queue overflows use it).
class PortMidiThread {
public:
    enum class Polling { OwnThread, ByCaller };

    explicit PortMidiThread(Polling polling = Polling::OwnThread,
        std::unique_ptr<KernelInputQueue> kernelQueue = MakePlatformKernelInputQueue());
    // Closes every stream and lets PortMidi go.
    ~PortMidiThread();
    // PortTime's clock, which times every message read (0 before it starts).
    static int32_t Now();
    PortMidiThread(const PortMidiThread&) = delete;
    PortMidiThread& operator=(const PortMidiThread&) = delete;

    // Reads what the open streams still hold into their queues, closes them,
    // re-initialises PortMidi (a fresh enumeration of the devices) and opens
    // every input device with a queue of bufferSize events, in device order;
    // lists the output devices too. Returns when done.
    MidiDevices Rebuild(int32_t bufferSize);
    // As Rebuild, but opens nothing: the devices are free for other programs.
    void Release();
    // Whether active sensing is read at all, on the open streams and on every
    // stream opened later. PortMidi's own filter keeps it out until asked.
    void SetActiveSensingRead(bool read);
    // One pass over the open streams, begun after this call; returns when it
    // has ended, so everything a device sent before the call is queued.
    // ByCaller, it also writes what sends have due.
    void PollOnce();
    // Called on the MIDI thread after a pass that queued anything (events
    // or a loss mark); set before the first Rebuild.
    void OnQueued(std::function<void()> queued);
    // Whether the thread sleeps until input arrives (the descriptor of the
    // last Rebuild), rather than reading on a timer.
    bool WaitsForInput();

    // Sends `messages` (each whole: a channel or system message, or a SysEx
    // from F0 to F7) to the output named `name` (the `occurrence`th output of
    // that name), paced; returns at once, after what is due at once was
    // written. Sends to one output go one after another, in the order asked;
    // each message written is queued on the output's `sent` queue. An
    // output that cannot be opened or written fails the send, saying why.
    std::shared_ptr<const OutputSend> Send(const QString& name, int occurrence, std::vector<TimedMessage> messages,
        OutputPacing pacing);
    // Stops a send: what is left is not written, a SysEx begun is ended with its F7.
    void Cancel(const std::shared_ptr<const OutputSend>& send);

    // Without a descriptor to wait on, how often the open streams are read:
    // every millisecond while events flow and for a second after, every two
    // when all is quiet (polled every 2 ms the kernel still passed on a
    // 2,000-note burst whole, and what a faster burst loses is counted by
    // the kernel and shown).
    static constexpr int kPollIntervalUs = 1000;
    static constexpr int kQuietPollIntervalUs = 2000;
    static constexpr int kQuietAfterMs = 1000;
    // How long a clock's ticks and active sensing wait to be announced when
    // nothing else came with them: each wakes the window once it is, and
    // none of them is scrolled to. Rows in sight come at most this late.
    static constexpr int kPulseHoldMs = 100;
    // Passes that read less than this apart are one flood, read on the timer.
    static constexpr int kFloodGapMs = 2;
    // Events read from one stream in one PortMidi call.
    static constexpr int kReadBatch = 64;
    // How often the kernel's drop count is read while events flow: after a
    // drop the kernel empties the queue, so the loss may leave nothing at all
    // to read. Waiting for input, it is read once more 10 ms after input
    // stopped (a drop needs a full queue, which wakes the thread); reading on
    // a timer, every 100 ms while streams are open at all.
    static constexpr int kOverrunCheckIntervalMs = 10;
    static constexpr int kQuietOverrunCheckIntervalMs = 100;
    // Passes over the streams before the thread looks for requests again,
    // while input keeps arriving during each pass.
    static constexpr int kMostRereads = 8;
    // Wake-ups in a row in which PortMidi took nothing (not even what its
    // filter then drops) before the thread stops trusting the descriptor and
    // reads on a timer until the next Rebuild.
    static constexpr int kMostIdleWakeUps = 100;

private:
    struct Stream; // an open PortMidi stream and the queue its events go to
    struct Sending; // a send under way, and its schedule

    void Run();
    // Runs the step on the MIDI thread (or here, ByCaller) and waits for it.
    void OnMidiThread(const std::function<void()>& step);
    // Whether a step or the end waits (with mutex_ held).
    bool Asked() const { return pending_ || stopping_; }
    // Reads the streams; true when input still waits (see ReadAllStreams).
    bool PollPass();
    // Whether this thread sleeps on the input descriptor.
    bool WaitingForInput() const { return sleep_ && inputDescriptor_ >= 0; }
    // Whether there is anything to read: an open stream, or the program's own port.
    bool Reading() const { return !streams_.empty() || programPort_; }
    // A clock's tick or active sensing: nothing the list scrolls to, so that
    // a steady clock is announced a few times a second rather than 48.
    static bool IsPulse(uint32_t message);
    // Something was queued for the display: announced on the pass, or, for
    // pulses alone, once they have waited kPulseHoldMs.
    void NoteQueued(bool urgent);
    int SleepTimeoutWithoutPulses() const;
    // Reads every stream until none has been handed anything since it was
    // last read empty; false when input still came in after kMostRereads passes.
    bool ReadAllStreams(bool& readAny);
    // What PortMidi has handed to the open streams so far, all told.
    uint64_t HandedOverSoFar() const;
    bool ReadStream(Stream& stream);
    void CheckKernelOverruns();
    void SleepUntilInput(bool inputLeft);
    void SleepOnTimer();
    int SleepTimeoutMs(bool inputLeft) const;
    void CloseAll();
    void ReInitialize();
    // Writes every piece of the sends that is due; returns when the next is due
    // (steady clock, microseconds), or -1 when no send is left.
    int64_t WriteDueOutputs();
    // The open stream of output `device` (opened now if it is not), or the reason it cannot be.
    void* OutputStream(const OutputDevice& device, QString& error); // PortMidi's PortMidiStream*
    // Writes one piece to `sending`'s output; false (and the send failed) where it could not.
    bool WritePiece(Sending& sending, std::span<const uint8_t> bytes, bool beginsMessage);
    void EndSend(Sending& sending, OutputSend::State state, const QString& error = {});
    // What went out to `device`, queued for the display.
    static void QueueSent(const OutputDevice& device, std::span<const uint8_t> bytes);
    const OutputDevice* FindOutput(const QString& name, int occurrence) const;
    // Every output stream goes (a rebuild): a SysEx being sent is ended with F7 and its send fails.
    void CloseOutputs();
    int MsUntilNextSend() const;

    const Polling polling_;
    std::unique_ptr<KernelInputQueue> kernelQueue_;
    const std::unique_ptr<InputSleep> sleep_; // none: read on a timer
    // From here to the mutex: the MIDI thread's own.
    std::vector<Stream> streams_;
    std::unique_ptr<ProgramPort> programPort_;
    std::unique_ptr<SequencerSysEx> sequencerSysEx_; // none: PortMidi writes SysEx too
    std::shared_ptr<InputEventQueue> programPortQueue_ = std::make_shared<InputEventQueue>();
    std::vector<OutputDevice> outputs_;             // of the last rebuild
    std::map<int, void*> outputStreams_;  // PortMidi's streams by its device numbers, opened when first written to
    std::map<std::pair<QString, int>, std::shared_ptr<InputEventQueue>> sentQueues_; // by name and occurrence
    std::vector<std::unique_ptr<Sending>> sends_;    // in the order asked
    int64_t nextSendDueUs_ = -1;
    int64_t droppedSoFar_ = -1;
    // The latest time stamp of each device, kept across rebuilds.
    std::map<QString, int32_t> latestTimestamp_;
    int64_t lastOverrunCheckMs_ = 0;
    int64_t lastEventMs_ = 0;
    bool overrunCheckOwed_ = false; // input came since the kernel's count was last read
    int inputDescriptor_ = -1;       // polls readable while input waits; -1: read on a timer
    uint64_t handedAtLastPass_ = 0;  // HandedOverSoFar after the last pass
    int idleWakeUps_ = 0;            // in a row, woken by the descriptor while PortMidi took nothing
    bool readLastPass_ = false;
    bool inputGoesOn_ = false;       // the last two passes both read input: a flood, read on the timer
    bool queuedSinceNotice_ = false;
    bool urgentSinceNotice_ = false;  // something other than pulses was queued since
    int64_t pulsesHeldSinceMs_ = -1;  // when the first thing since the last notice was queued
    std::function<void()> queued_;
    bool initialized_ = false;
    bool activeSensingRead_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> pending_; // a step waiting for the thread
    uint64_t stepsDone_ = 0;
    uint64_t stepsAsked_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
