#pragma once

#include <QByteArray>
#include <optional>

class CapturedRows;

// One SysEx message, from any of its rows: F0, its data bytes and F7, byte
// for byte as received (real-time messages that came between its bytes are
// messages of their own).
struct SysExDump {
    QByteArray bytes;
    bool hasStart = false; // its F0 is still in the list (not cleared away while it arrived)
    bool hasEnd = false;   // it ended with its F7 (not cut short, not lost to an overflow, not still arriving)
    bool Complete() const { return hasStart && hasEnd; }
};

// Whether row `row` is one byte of a SysEx message (its start, a data byte or its end).
bool IsSysExRow(const CapturedRows& rows, int row);

// The SysEx that row `row` is a part of, or none when it is not a SysEx row.
std::optional<SysExDump> SysExAround(const CapturedRows& rows, int row);
