#pragma once

#include "midi/MidiClientMBS.h"

// The program's set-up client: every change raises the pending-rebuild flag
// that the next device scan acts on, however many changes came before it.
class MyMidiClientMBS : public MidiClientMBS {
public:
    void Event_SetupChanged() override;
};
