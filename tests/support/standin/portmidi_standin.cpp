// A stand-in for PortMidi over an in-memory device table, for tests and for
// running the program without MIDI hardware. It keeps PortMidi's receive
// behaviour: per-stream queues of bufferSize events filled by the producer
// side, a byte parser like PortMidi's, flushing on overflow with the overflow
// reported once by the next read, the device table enumerated only by
// Pm_Initialize, and streams that die with Pm_Terminate. Stream handles are
// tokens, never pointers: a call on a dead stream touches nothing, returns an
// error and is counted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <portmidi.h>

#include "MidiByteParser.h"
#include "PortTimeProc.h"
#include "StandinState.h"
#include "standin.h"

namespace standin {

State& TheState()
{
    static State state;
    return state;
}

int32_t State::NowLocked() const
{
    if (fixedTime)
        return *fixedTime;
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now() - epoch).count());
}

namespace {
int32_t MsSince(std::chrono::steady_clock::time_point start)
{
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
} // namespace

int32_t State::PortTimeLocked() const
{
    if (fixedTime)
        return *fixedTime;
    return portTimeStarted ? MsSince(portTimeEpoch) : 0;
}

int32_t State::StampLocked(const Stream& stream) const
{
    if (stream.timeProc == PortTimeProc())
        return PortTimeLocked();
    if (stream.timeProc)
        return stream.timeProc(stream.timeInfo);
    if (fixedTime)
        return *fixedTime;
    return MsSince(initializeEpoch);
}

Device* State::FindDevice(const std::string& name)
{
    // The newest plugged device of that name.
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
        if ((*it)->name == name && (*it)->plugged)
            return it->get();
    return nullptr;
}

Device* State::FindPort(const std::string& name, bool input)
{
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
        if ((*it)->name == name && (*it)->plugged && (*it)->input == input)
            return it->get();
    // "Twin#2": the second plugged one named "Twin", in the order they were added.
    const size_t mark = name.rfind('#');
    if (mark == std::string::npos || mark + 1 == name.size() || name.size() - mark > 5
        || name.find_first_not_of("0123456789", mark + 1) != std::string::npos)
        return nullptr;
    const std::string base = name.substr(0, mark);
    int wanted = std::stoi(name.substr(mark + 1));
    for (auto& device : devices)
        if (device->name == base && device->plugged && device->input == input && --wanted == 0)
            return device.get();
    return nullptr;
}

Stream* State::StreamOf(const Device* device)
{
    for (auto& [handle, stream] : streams)
        if (stream->device == device)
            return stream.get();
    return nullptr;
}

Stream* State::Lookup(PortMidiStream* handle)
{
    const auto it = streams.find(reinterpret_cast<uintptr_t>(handle));
    if (it != streams.end())
        return it->second.get();
    ++invalidStreamCalls;
    return nullptr;
}

void Stream::Enqueue(PmMessage message, int32_t now)
{
    if (count == queue.size()) {
        // PortMidi flushes a full queue: everything waiting is lost, a SysEx in
        // progress ends, and the next read reports the overflow.
        head = 0;
        count = 0;
        overflow = true;
        parser.DropSysEx();
        return;
    }
    queue[(head + count) % queue.size()] = PmEvent { message, now };
    ++count;
}

void Stream::Deliver(const std::vector<uint8_t>& bytes, int32_t now, bool throughSequencer)
{
    parser.SetDropsMessageCuttingSysEx(throughSequencer);
    const auto toPortMidi = [&](uint8_t byte) { parser.Feed(byte, [&](PmMessage message) { Enqueue(message, now); }); };
    for (uint8_t byte : bytes) {
        if (throughSequencer)
            sequencer.Feed(byte, toPortMidi);
        else
            toPortMidi(byte);
    }
}

// How many queue places the bytes take at most.
size_t EventsFor(const std::vector<uint8_t>& bytes)
{
    return bytes.empty() ? 0 : bytes.size() / 4 + 2;
}

namespace {

bool SendLocked(State& s, const std::string& name, const std::vector<uint8_t>& bytes, bool onlyIfRoom,
                bool& signalOwed, int32_t lateMs = 0)
{
    Device* device = s.FindInput(name);
    Stream* stream = device ? s.StreamOf(device) : nullptr;
    if (!stream)
        return onlyIfRoom; // lost on the cable: nothing to wait for
    if (onlyIfRoom && stream->queue.size() - stream->count < EventsFor(bytes))
        return false;
    stream->Deliver(bytes, s.StampLocked(*stream) - lateMs, s.sequencerHoldsSysEx);
    signalOwed = s.inputSignal.Raise();
    return true;
}

// How many bytes a message has, by its status (a SysEx: to its F7).
size_t MessageLength(uint8_t status)
{
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
    }
}

// What the program wrote to an output: bytes passed on as they are written
// (`passOn`), and each whole message kept and recorded (`whole`).
void TakeWritten(State& s, Device& device, const std::vector<uint8_t>& bytes, int32_t started, bool passOn, bool whole, bool& signalOwed)
{
    if (passOn && !device.loopsTo.empty())
        SendLocked(s, device.loopsTo, bytes, false, signalOwed);
    if (!whole)
        return;
    device.written.push_back({ started, bytes });
    const bool identityRequest = bytes.size() == 6 && bytes[0] == 0xF0 && bytes[1] == 0x7E && bytes[3] == 0x06 && bytes[4] == 0x01 && bytes[5] == 0xF7;
    if (identityRequest && !device.answersFrom.empty())
        SendLocked(s, device.answersFrom, device.identityReply, false, signalOwed);
    if (device.recordPath.empty())
        return;
    if (std::FILE* file = std::fopen(device.recordPath.c_str(), "a")) {
        std::fprintf(file, "%d", started);
        for (const uint8_t byte : bytes)
            std::fprintf(file, " %02X", byte);
        std::fprintf(file, "\n");
        std::fclose(file);
    }
}

// Sends under the lock and raises the descriptor after it.
template <typename SendUnderLock>
bool SendThenSignal(SendUnderLock send)
{
    auto& s = TheState();
    bool signalOwed = false;
    bool sent = false;
    {
        std::lock_guard lock(s.mutex);
        sent = send(s, signalOwed);
    }
    if (signalOwed)
        s.inputSignal.Write();
    return sent;
}

void AddDevice(const std::string& name, bool input)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto device = std::make_unique<Device>();
    device->name = name;
    device->input = input;
    s.devices.push_back(std::move(device));
}

} // namespace

// Takes PortMidi's words as PortMidi's own Pm_Write does: a message a word,
// a SysEx four bytes a word from its F0 to its F7 (real-time messages may
// come between its words); anything else is pmBadData.
PmError WriteLocked(State& s, Device& device, std::span<const PmEvent> events, bool& signalOwed)
{
    if (device.writeFails)
        return pmHostError;
    const int32_t now = s.NowLocked();
    for (const PmEvent& event : events) {
        const auto word = static_cast<uint32_t>(event.message);
        const auto status = static_cast<uint8_t>(word & 0xFF);
        const bool inSysEx = !device.sysEx.empty();
        if (status >= 0xF8 && inSysEx) {
            TakeWritten(s, device, { status }, now, true, true, signalOwed);
            continue;
        }
        if (!inSysEx && status != 0xF0) {
            if (status < 0x80 || status == 0xF7)
                return pmBadData;
            std::vector<uint8_t> bytes;
            for (size_t k = 0; k < MessageLength(status); ++k)
                bytes.push_back(static_cast<uint8_t>(word >> (8 * k)));
            TakeWritten(s, device, bytes, now, true, true, signalOwed);
            continue;
        }
        if (inSysEx && status == 0xF0)
            return pmBadData; // the SysEx before it has no F7
        if (inSysEx && status >= 0x80 && status != 0xF7) {
            device.sysEx.clear();
            return pmBadData;
        }
        if (!inSysEx)
            device.sysExStarted = now;
        std::vector<uint8_t> piece;
        bool ended = false;
        for (size_t k = 0; k < 4 && !ended; ++k) {
            piece.push_back(static_cast<uint8_t>(word >> (8 * k)));
            ended = piece.back() == 0xF7;
        }
        device.sysEx.insert(device.sysEx.end(), piece.begin(), piece.end());
        TakeWritten(s, device, piece, device.sysExStarted, true, false, signalOwed);
        if (ended) {
            const std::vector<uint8_t> whole = std::exchange(device.sysEx, {});
            TakeWritten(s, device, whole, device.sysExStarted, false, true, signalOwed);
        }
    }
    return pmNoError;
}

std::vector<WrittenMessage> WrittenTo(const std::string& output)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    const Device* device = s.FindOutput(output);
    return device ? device->written : std::vector<WrittenMessage> {};
}

void Loop(const std::string& output, const std::string& input)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (Device* device = s.FindOutput(output))
        device->loopsTo = input;
}

void AnswerIdentityRequests(const std::string& output, const std::string& input, const std::vector<uint8_t>& reply)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (Device* device = s.FindOutput(output)) {
        device->answersFrom = input;
        device->identityReply = reply;
    }
}

void Record(const std::string& output, const std::string& path)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (Device* device = s.FindOutput(output))
        device->recordPath = path;
}

void SetWriteFails(const std::string& output, bool fails)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (Device* device = s.FindOutput(output))
        device->writeFails = fails;
}

void Reset()
{
    StopScenario();
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.devices.clear();
    s.table.clear();
    s.streams.clear();
    s.initialized = false;
    s.everInitialized = false;
    s.generation = 1;
    s.nextStream = 1;
    s.invalidStreamCalls = 0;
    s.initializeCount = 0;
    s.terminateCount = 0;
    s.fixedTime.reset();
    s.initializeHook = nullptr;
    s.epoch = std::chrono::steady_clock::now();
    s.portTimeStarted = false;
    s.sequencerHoldsSysEx = true;
    s.readHook = nullptr;
    s.inputSignal.Lower();
    s.offersDescriptor = !std::getenv("KESTRAPOD_STANDIN_NO_DESCRIPTOR");
}

void OnRead(std::function<void(const std::string& device)> hook)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.readHook = std::move(hook);
}

void OfferDescriptor(bool offers)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.offersDescriptor = offers;
}

void SetSequencerHoldsSysEx(bool holds)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.sequencerHoldsSysEx = holds;
}

void AddInput(const std::string& name) { AddDevice(name, true); }
void AddOutput(const std::string& name) { AddDevice(name, false); }

void Unplug(const std::string& name)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (Device* device = s.FindDevice(name))
        device->plugged = false;
}

void SetOpenFails(const std::string& name, bool fails)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    for (auto& device : s.devices)
        if (device->name == name)
            device->openFails = fails;
}

bool Send(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return SendThenSignal([&](State& s, bool& signalOwed) { return SendLocked(s, name, bytes, false, signalOwed); });
}

bool SendAsOf(const std::string& name, const std::vector<uint8_t>& bytes, int32_t ms)
{
    return SendThenSignal([&](State& s, bool& signalOwed) {
        const int32_t late = s.fixedTime ? 0 : std::max(0, s.NowLocked() - ms);
        return SendLocked(s, name, bytes, false, signalOwed, late);
    });
}

bool SendIfRoom(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return SendThenSignal([&](State& s, bool& signalOwed) { return SendLocked(s, name, bytes, true, signalOwed); });
}

void OnInitialize(std::function<void()> hook)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.initializeHook = std::move(hook);
}

void SetTime(int32_t ms)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.fixedTime = ms;
}

void UseRealClock()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.fixedTime.reset();
}

int32_t Now()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.NowLocked();
}

int64_t InvalidStreamCalls()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.invalidStreamCalls;
}

int OpenStreamCount()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.streams.size());
}

int InitializeCount()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.initializeCount;
}

int TerminateCount()
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.terminateCount;
}

int QueuedEvents(const std::string& name)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    Device* device = s.FindInput(name);
    Stream* stream = device ? s.StreamOf(device) : nullptr;
    return stream ? static_cast<int>(stream->count) : 0;
}

} // namespace standin

using standin::TheState;

extern "C" {

PmError Pm_Initialize(void)
{
    auto& s = TheState();
    bool first = false;
    std::function<void()> hook;
    {
        std::lock_guard lock(s.mutex);
        hook = s.initializeHook;
    }
    if (hook)
        hook();
    {
        std::lock_guard lock(s.mutex);
        if (s.initialized)
            return pmNoError;
        first = !s.everInitialized;
        if (first) {
            s.everInitialized = true;
            s.epoch = std::chrono::steady_clock::now();
        }
    }
    if (first)
        standin::OnFirstInitialize();

    std::lock_guard lock(s.mutex);
    s.initialized = true;
    s.initializeEpoch = std::chrono::steady_clock::now();
    ++s.initializeCount;
    s.table.clear();
    for (auto& device : s.devices) {
        if (!device->plugged)
            continue;
        PmDeviceInfo info {};
        info.structVersion = 200;
        info.interf = "StandIn";
        info.name = device->name.c_str();
        info.input = device->input ? 1 : 0;
        info.output = device->input ? 0 : 1;
        s.table.push_back({ device.get(), info });
    }
    return pmNoError;
}

PmError Pm_Terminate(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.initialized)
        return pmNoError;
    s.initialized = false;
    ++s.terminateCount;
    s.streams.clear(); // every open stream is closed and its handle dies
    s.table.clear();
    ++s.generation;
    return pmNoError;
}

int Pm_CountDevices(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.initialized ? static_cast<int>(s.table.size()) : 0;
}

const PmDeviceInfo* Pm_GetDeviceInfo(PmDeviceID id)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.initialized || id < 0 || id >= static_cast<int>(s.table.size()))
        return nullptr;
    auto& entry = s.table[static_cast<size_t>(id)];
    entry.info.opened = s.StreamOf(entry.device) ? 1 : 0;
    return &entry.info;
}

PmError Pm_OpenInput(PortMidiStream** stream, PmDeviceID inputDevice, void*, int32_t bufferSize,
                     PmTimeProcPtr timeProc, void* timeInfo)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!stream)
        return pmBadPtr;
    *stream = nullptr;
    if (!s.initialized || inputDevice < 0 || inputDevice >= static_cast<int>(s.table.size()))
        return pmInvalidDeviceId;
    standin::Device* device = s.table[static_cast<size_t>(inputDevice)].device;
    if (!device->input || s.StreamOf(device))
        return pmInvalidDeviceId;
    if (device->openFails || !device->plugged)
        return pmHostError;
    auto opened = std::make_unique<standin::Stream>();
    opened->device = device;
    opened->queue.resize(static_cast<size_t>(bufferSize > 0 ? bufferSize : 256));
    opened->timeProc = timeProc;
    opened->timeInfo = timeInfo;
    // Handles carry the library generation and look like aligned pointers; they
    // are keys, never dereferenced.
    const uintptr_t handle = (static_cast<uintptr_t>(s.generation) << 32 | s.nextStream++) << 4;
    s.streams[handle] = std::move(opened);
    *stream = reinterpret_cast<PortMidiStream*>(handle);
    return pmNoError;
}

PmError Pm_OpenOutput(PortMidiStream** stream, PmDeviceID outputDevice, void*, int32_t, PmTimeProcPtr, void*, int32_t)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!stream)
        return pmBadPtr;
    *stream = nullptr;
    if (!s.initialized || outputDevice < 0 || outputDevice >= static_cast<int>(s.table.size()))
        return pmInvalidDeviceId;
    standin::Device* device = s.table[static_cast<size_t>(outputDevice)].device;
    if (device->input || s.StreamOf(device))
        return pmInvalidDeviceId;
    if (device->openFails || !device->plugged)
        return pmHostError;
    auto opened = std::make_unique<standin::Stream>();
    opened->device = device;
    opened->output = true;
    device->sysEx.clear(); // a SysEx begun on a stream before goes with it
    const uintptr_t handle = (static_cast<uintptr_t>(s.generation) << 32 | s.nextStream++) << 4;
    s.streams[handle] = std::move(opened);
    *stream = reinterpret_cast<PortMidiStream*>(handle);
    return pmNoError;
}

PmError Pm_Write(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    auto& s = TheState();
    bool signalOwed = false;
    PmError result = pmNoError;
    {
        std::lock_guard lock(s.mutex);
        standin::Stream* found = s.Lookup(stream);
        if (!found || !found->output || !buffer)
            return pmBadPtr;
        result = standin::WriteLocked(s, *found->device, std::span(buffer, static_cast<size_t>(std::max(length, 0))), signalOwed);
    }
    if (signalOwed)
        s.inputSignal.Write();
    return result;
}

PmError Pm_WriteShort(PortMidiStream* stream, PmTimestamp when, PmMessage message)
{
    PmEvent event { message, when };
    return Pm_Write(stream, &event, 1);
}

PmError Pm_WriteSysEx(PortMidiStream* stream, PmTimestamp when, unsigned char* message)
{
    std::vector<PmEvent> events;
    for (size_t at = 0;; ++at) {
        if (at % 4 == 0)
            events.push_back({ 0, when });
        events.back().message |= static_cast<PmMessage>(message[at]) << (8 * (at % 4));
        if (message[at] == 0xF7)
            break;
    }
    return Pm_Write(stream, events.data(), static_cast<int32_t>(events.size()));
}

PmError Pm_SetFilter(PortMidiStream* stream, int32_t filters)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    standin::Stream* found = s.Lookup(stream);
    if (!found)
        return pmBadPtr;
    found->parser.SetFilters(filters);
    return pmNoError;
}

PmError Pm_SetChannelMask(PortMidiStream* stream, int)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.Lookup(stream) ? pmNoError : pmBadPtr;
}

PmError Pm_Close(PortMidiStream* stream)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.Lookup(stream))
        return pmBadPtr;
    s.streams.erase(reinterpret_cast<uintptr_t>(stream));
    return pmNoError;
}

PmError Pm_Poll(PortMidiStream* stream)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    standin::Stream* found = s.Lookup(stream);
    if (!found)
        return pmBadPtr;
    s.inputSignal.Lower();
    return (found->overflow || found->count > 0) ? pmGotData : pmNoData;
}

int Pm_Read(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    auto& s = TheState();
    std::function<void(const std::string&)> hook;
    std::string device;
    {
        std::lock_guard lock(s.mutex);
        const auto it = s.streams.find(reinterpret_cast<uintptr_t>(stream));
        if (s.readHook && it != s.streams.end()) {
            hook = s.readHook;
            device = it->second->device->name;
        }
    }
    if (hook)
        hook(device); // as input that reaches the sequencer just as PortMidi reads
    std::lock_guard lock(s.mutex);
    standin::Stream* found = s.Lookup(stream);
    if (!found || !buffer)
        return pmBadPtr;
    s.inputSignal.Lower();
    if (found->overflow) {
        found->overflow = false;
        return pmBufferOverflow;
    }
    int read = 0;
    while (read < length && found->count > 0) {
        buffer[read++] = found->queue[found->head];
        found->head = (found->head + 1) % found->queue.size();
        --found->count;
    }
    return read;
}

PtError Pt_Start(int, PtCallback*, void*)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.portTimeStarted)
        return ptAlreadyStarted;
    s.portTimeStarted = true;
    s.portTimeEpoch = std::chrono::steady_clock::now();
    return ptNoError;
}

PtError Pt_Stop(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.portTimeStarted)
        return ptAlreadyStopped;
    s.portTimeStarted = false;
    return ptNoError;
}

int Pt_Started(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.portTimeStarted ? 1 : 0;
}

PtTimestamp Pt_Time(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.PortTimeLocked();
}

// As the program waits on the ALSA sequencer's descriptor; -1 once
// OfferDescriptor(false) or KESTRAPOD_STANDIN_NO_DESCRIPTOR says to offer none.
__attribute__((visibility("default"))) int standin_input_descriptor(void)
{
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.offersDescriptor ? s.inputSignal.Descriptor() : -1;
}

int Pm_HasHostError(PortMidiStream*)
{
    return 0;
}

const char* Pm_GetErrorText(PmError)
{
    return "stand-in PortMidi error";
}

void Pm_GetHostErrorText(char* msg, unsigned int len)
{
    if (msg && len > 0)
        msg[0] = '\0';
}

} // extern "C"
