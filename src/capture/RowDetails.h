#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

#include "capture/CaptureClock.h"

class CapturedRows;
class LiveState;

// Everything the program can say about one row: the whole message it shows
// (a SysEx whole), what its bytes mean in the context of what the device sent
// before (the parameter chosen, the MSB before an LSB, the Quarter Frames
// before the last), and when it came against the messages before it. Its
// device's previous message is found however far back it is (see
// MessageLog::Previous); what a message means is looked for no more than
// kLookBackMessages messages back (an LSB's MSB, the Quarter Frames before
// one), so inspecting costs the same at any row of any capture.
struct RowDetails {
    static constexpr int kLookBackMessages = 1 << 16;

    int row = -1;
    QByteArray bytes;     // the message, byte for byte as received
    bool sysEx = false;
    bool complete = true; // a SysEx that still has its F0 and ended with its F7
    QString device;
    QStringList meaning;  // what it says, a line a statement
    QStringList when;     // when it came, and the time since the messages before it
};

// `started`: when the capture began, for each message's time of day.
// What a row's time counts: the program's clock (live, or a capture file), or
// a MIDI or SysEx file's own time.
enum class RowTimes { ProgramClock, FileTime };
RowDetails DetailsOfRow(const CapturedRows& rows, const LiveState& live, int row, const std::optional<CaptureClock>& started = std::nullopt,
    RowTimes times = RowTimes::ProgramClock);
