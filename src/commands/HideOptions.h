#pragma once

class MidiMonitor;
class PreferencesStore;

// The data list menu's three "Hide" options: which real-time messages get no
// row. Each is stored as soon as it changes, beside the Settings menu's
// options and in the same form; a key that is missing means the option as a
// first run has it (only active sensing hidden, as PortMidi does by itself).
// Restoring logs nothing, so the debug log stays as it was without them.
class HideOptions {
public:
    enum class Kind { TimingClock, ActiveSensing, OtherRealTime };

    HideOptions(MidiMonitor& monitor, PreferencesStore& store)
        : monitor_(monitor)
        , store_(store)
    {
    }

    void Restore();
    bool IsHidden(Kind kind) const;
    void SetHidden(Kind kind, bool hidden);

private:
    MidiMonitor& monitor_;
    PreferencesStore& store_;
};
