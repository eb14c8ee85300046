#pragma once

#include <QString>
#include <cstdint>

// When a capture began, to tell each message's time of day: the wall clock
// then, the program's clock then (the milliseconds messages are timed in),
// and the local time's offset from UTC then.
struct CaptureClock {
    int64_t startedMs = 0; // since 1970 (UTC)
    int32_t clockAtStart = 0;
    int32_t utcOffsetMinutes = 0;

    // The capture beginning now, at `clockNow` of the program's clock.
    static CaptureClock Now(int32_t clockNow);
    // When a message timed `when` came, in milliseconds since 1970 (UTC).
    int64_t WallMs(int32_t when) const { return startedMs + (int64_t { when } - clockAtStart); }
    // Its time of day, local time as it was at the start: "2026-12-17 23:41:05.123".
    QString TimeOfDay(int32_t when) const;
};
