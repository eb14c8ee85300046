#pragma once

#include <QString>
#include <functional>

// The program's progress log: one plain line per call, no prefix, no time stamp.
// On Linux it goes to stderr, on macOS to the system log, on Windows to the
// debugger output. Tests install a sink that captures the lines instead.
void DebugLog(const QString& text);

using DebugLogSink = std::function<void(const QString&)>;

// Replaces where lines go; an empty sink restores the platform's log.
// Returns the sink that was installed before.
DebugLogSink SetDebugLogSink(DebugLogSink sink);

// "True" or "False", as booleans are written in log lines.
QString LogBool(bool value);
