#pragma once

#include "capture/DataRow.h"

// The real-time messages kept out of the data list. What is hidden is still
// read and still written to the debug log, and inside a SysEx it leaves the
// SysEx going; it only gets no row.
struct RowFilter {
    bool hideClock = false;          // F8
    bool hideActiveSensing = true;   // FE: PortMidi's own filter, on unless asked
    bool hideOtherRealTime = false;  // Start, Continue, Stop, System Reset, and the undefined F9 and FD

    bool Hides(const DataRow& row) const;
    bool operator==(const RowFilter&) const = default;
};
