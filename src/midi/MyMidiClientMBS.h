#pragma once

#include <functional>

#include "midi/MidiClientMBS.h"

// The program's set-up client: every change is logged and handed on, on the
// UI thread, to whoever rebuilds the device set at its next scan.
class MyMidiClientMBS : public MidiClientMBS {
public:
    explicit MyMidiClientMBS(std::function<void()> onSetupChanged)
        : onSetupChanged_(std::move(onSetupChanged))
    {
    }
    void Event_SetupChanged() override;

private:
    std::function<void()> onSetupChanged_;
};
