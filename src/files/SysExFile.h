#pragma once

#include <QString>

struct SysExDump;

// Saves one SysEx message as a .syx file: its bytes as received, F0 to F7,
// nothing before or after. Returns what went wrong, empty on success.
QString SaveSysExFile(const QString& path, const SysExDump& dump);
