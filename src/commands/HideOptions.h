#pragma once

#include "prefs/Options.h"

class MidiMonitor;

// The data list menu's three "Hide" options: which real-time messages get no
// row. The options live in Options (stored as soon as one changes); this
// applies them to the monitor's row filter.
class HideOptions {
public:
    using Kind = Options::RealTime;

    HideOptions(MidiMonitor& monitor, Options& options)
        : monitor_(monitor)
        , options_(options)
    {
    }

    // Gives the monitor the filter the options ask for (after they were restored).
    void Apply();
    bool IsHidden(Kind kind) const { return options_.Hidden(kind); }
    void SetHidden(Kind kind, bool hidden);

private:
    MidiMonitor& monitor_;
    Options& options_;
};
