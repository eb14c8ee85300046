#pragma once

#include <QString>
#include <optional>

// What the program does without a window, for scripts and test rigs. Each
// returns the process's exit code: 0 done, 1 the file could not be read or
// written (said on standard error).

// Writes the rows of a capture file, a MIDI file or a SysEx file to standard
// output, tab-separated as Save Rows writes them; with `timeOfDay` each line
// begins with the message's time of day. What a damaged capture lost is
// said on standard error.
int PrintRows(int& argc, char** argv, const QString& path, bool timeOfDay);

// Captures every MIDI input into a new capture file at `path`, following
// devices plugged in and out, until SIGINT or SIGTERM or until `durationMs`
// has passed; the file is then closed. An existing file is left alone.
int CaptureWithoutWindow(int& argc, char** argv, const QString& path, std::optional<int> durationMs);
