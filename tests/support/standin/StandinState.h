#pragma once

// The stand-in's shared state; one mutex guards all of it, taken by every
// PortMidi call and by the control side. It is recursive: a stream's time
// procedure, called as events arrive, may call Pt_Time.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <portmidi.h>

#include "InputSignal.h"
#include "MidiByteParser.h"
#include "SequencerSysExChunker.h"
#include "standin.h"

namespace standin {

struct Device {
    std::string name;
    bool input = true;
    bool plugged = true;
    bool openFails = false;
    // An output: what the program wrote to it, a message at a time, the SysEx
    // being written, where it goes on to (an input's name, as Midi Through
    // passes it on) and the file each message is recorded in.
    std::vector<WrittenMessage> written; // at the time of its first byte, on the scenario clock
    bool writeFails = false;
    std::vector<uint8_t> sysEx;
    int32_t sysExStarted = 0;
    std::string loopsTo;
    std::string recordPath;
    // An Identity Request written to it makes this input send this reply.
    std::string answersFrom;
    std::vector<uint8_t> identityReply;
};

struct TableEntry {
    Device* device;
    PmDeviceInfo info;
};

struct Stream {
    Device* device = nullptr;
    bool output = false;
    std::vector<PmEvent> queue; // ring of bufferSize events
    size_t head = 0;
    size_t count = 0;
    bool overflow = false;
    SequencerSysExChunker sequencer; // on Linux the ALSA sequencer stands between device and PortMidi
    MidiByteParser parser;
    PmTimeProcPtr timeProc = nullptr;
    void* timeInfo = nullptr;

    void Enqueue(PmMessage message, int32_t now);
    void Deliver(const std::vector<uint8_t>& bytes, int32_t now, bool throughSequencer);
};

struct State {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<Device>> devices; // every device ever added, in order
    std::vector<TableEntry> table;                // as enumerated by the last Pm_Initialize
    std::map<uintptr_t, std::unique_ptr<Stream>> streams;
    bool initialized = false;
    bool everInitialized = false;
    uint64_t generation = 1;
    uint64_t nextStream = 1;
    int64_t invalidStreamCalls = 0;
    int initializeCount = 0;
    int terminateCount = 0;
    std::optional<int32_t> fixedTime;
    bool sequencerHoldsSysEx = true;
    std::function<void()> initializeHook;
    std::function<void(const std::string&)> readHook;
    InputSignal inputSignal;      // raised by input, lowered by every read or poll
    bool offersDescriptor = !std::getenv("KESTRAPOD_STANDIN_NO_DESCRIPTOR"); // standin_input_descriptor gives inputSignal's
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    // PortTime, for the whole process from Pt_Start on.
    bool portTimeStarted = false;
    std::chrono::steady_clock::time_point portTimeEpoch = std::chrono::steady_clock::now();
    // PortMidi's own clock on ALSA, which starts again at every Pm_Initialize.
    std::chrono::steady_clock::time_point initializeEpoch = std::chrono::steady_clock::now();

    int32_t NowLocked() const;
    int32_t PortTimeLocked() const;
    // The time stamp of an event that arrives now on the stream.
    int32_t StampLocked(const Stream& stream) const;
    Device* FindDevice(const std::string& name);
    // The newest plugged input of that name: what a device sends arrives on its
    // input port, also when an output port has the same name. Where no device
    // has the name, "Twin#2" is the second plugged input named "Twin".
    Device* FindInput(const std::string& name) { return FindPort(name, true); }
    // The plugged output of that name, as FindInput finds an input.
    Device* FindOutput(const std::string& name) { return FindPort(name, false); }
    Device* FindPort(const std::string& name, bool input);
    Stream* StreamOf(const Device* device);
    Stream* Lookup(PortMidiStream* handle); // counts a miss as an invalid call
};

State& TheState();

// Pm_Write's work, under the state's lock (see portmidi_standin.cpp).
PmError WriteLocked(State& s, Device& device, std::span<const PmEvent> events, bool& signalOwed);

// Called once, at the first Pm_Initialize, before the device table is read: the
// shared build starts the scenario named by KESTRAPOD_STANDIN_SCENARIO there.
void OnFirstInitialize();
// Ends a scenario that is playing (Reset).
void StopScenario();

} // namespace standin
