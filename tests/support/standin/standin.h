#pragma once

// Control side of the stand-in PortMidi: tests (and the scenario player) add,
// remove and break devices, send what a device would send, and read the
// stand-in's clock and counters. The PortMidi functions themselves are the
// library's C API, implemented in portmidi_standin.cpp over this state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Not PortMidi's: the descriptor the stand-in offers the program to wait on
// for input (see OfferDescriptor), found by the program with dlsym.
extern "C" int standin_input_descriptor(void);

namespace standin {

// Forgets every device, stream and count; the clock starts again at 0.
void Reset();

// Devices, known by name. A device added or removed shows in the device table
// from the next Pm_Initialize on; a removed device's open stream gets nothing more.
void AddInput(const std::string& name);
void AddOutput(const std::string& name);
void Unplug(const std::string& name);
// Opening the device fails with pmHostError while this is set.
void SetOpenFails(const std::string& name, bool fails);

// Delivers bytes as the device sends them on the cable: one message, several,
// or a whole SysEx. Returns false when no stream of the device is open (the
// bytes are then lost, as on a cable). Of devices with one name the newest
// is sent from; "Twin#2" names the second input named "Twin" (where no
// device is named "Twin#2").
bool Send(const std::string& name, const std::vector<uint8_t>& bytes);
// As Send, stamped as if sent at MS on the scenario clock (Now): a device's
// driver stamps bytes as they arrive, so a player that wakes late on a busy
// machine does not stretch the timing the program measures.
bool SendAsOf(const std::string& name, const std::vector<uint8_t>& bytes, int32_t ms);
// As Send, but only when the device's open queue has room for the bytes;
// returns false (and delivers nothing) when it has not, true otherwise (also
// when the bytes were lost for want of an open stream).
bool SendIfRoom(const std::string& name, const std::vector<uint8_t>& bytes);

// As on Linux, the ALSA sequencer holds a SysEx until its end (or 256 bytes)
// before PortMidi sees it, so real-time bytes sent inside it overtake it. Off,
// bytes reach PortMidi as they come, as from a driver that passes them on at
// once (tests of SysEx delivered in pieces use that). On after Reset.
void SetSequencerHoldsSysEx(bool holds);

// The millisecond clock of the scenarios: real time since the first
// Pm_Initialize, or a fixed time set here. Events are stamped by the time
// procedure their stream was opened with (Pt_Time: PortTime since Pt_Start,
// or the fixed time), or else, as PortMidi's ALSA queue does, with the time
// since the last Pm_Initialize.
void SetTime(int32_t ms);
void UseRealClock();
int32_t Now();

// Called (without the stand-in's lock) at the start of every Pm_Initialize, so
// a test can look at the program in the middle of a rebuild. Empty to remove.
void OnInitialize(std::function<void()> hook);

// Called (without the stand-in's lock) at the start of every Pm_Read with the
// name of the stream's device, as if input reached the sequencer just as
// PortMidi reads; a hook may Send. Empty to remove.
void OnRead(std::function<void(const std::string& device)> hook);

// Whether the stand-in offers the program a descriptor to wait on for input
// (standin_input_descriptor, readable from the moment bytes reach an open
// stream until the next Pm_Read or Pm_Poll, as the ALSA sequencer's is until
// PortMidi reads). Offered after Reset unless KESTRAPOD_STANDIN_NO_DESCRIPTOR
// is set in the environment; without it the program reads on a timer.
void OfferDescriptor(bool offers);

// Outputs. Everything the program writes to an output is kept, a message at a
// time; Loop passes it on to an input as it is written (as the sequencer's
// Midi Through does), Record appends each message to a file as a line of
// "<ms> <hex bytes>". Writes to an output fail while SetWriteFails is set.
struct WrittenMessage {
    int32_t ms = 0;
    std::vector<uint8_t> bytes;
};
std::vector<WrittenMessage> WrittenTo(const std::string& output);
void Loop(const std::string& output, const std::string& input);
// From now on an Identity Request written to `output` is answered with
// `reply`, sent from `input` (as a device with an input and an output answers).
void AnswerIdentityRequests(const std::string& output, const std::string& input, const std::vector<uint8_t>& reply);
void Record(const std::string& output, const std::string& path);
void SetWriteFails(const std::string& output, bool fails);

// Counters for tests.
int64_t InvalidStreamCalls(); // calls on a stream that is closed or from before a Pm_Terminate
int OpenStreamCount();
int InitializeCount();
int TerminateCount();
int QueuedEvents(const std::string& name); // events waiting on the device's open stream

// Reads "<ms> <verb> ..." lines (see tests/scenarios) and plays them on a
// thread of their own, timed from the first Pm_Initialize; lines at 0 ms run
// before this returns. Returns an error text, empty when the script is good.
std::string PlayScenario(const std::string& text);
// Waits until every line of the scenario has run (tests).
void WaitForScenario();

} // namespace standin
