#pragma once

#include <QString>

// A client of the system's MIDI service that is told when the MIDI set-up
// changes (a device or port added, removed or changed): the ALSA sequencer's
// announce port on Linux, a CoreMIDI client on macOS. Notifications reach
// Event_SetupChanged on the UI thread. Where the service is missing, Init
// fails quietly and no notification ever comes.
class MidiClientMBS {
public:
    MidiClientMBS();
    virtual ~MidiClientMBS();
    MidiClientMBS(const MidiClientMBS&) = delete;
    MidiClientMBS& operator=(const MidiClientMBS&) = delete;

    // Registers the client with the MIDI service under the name; false when
    // there is no service to register with.
    bool Init(const QString& name);
    bool IsRegistered() const;

    virtual void Event_SetupChanged() = 0;

private:
    struct Platform;
    Platform* platform_;
};
