#pragma once

#include <QString>

// Writes one line of the debug log where the platform keeps such lines:
// stderr on Linux, os_log on macOS, OutputDebugString on Windows. One source
// file per platform (PlatformLog_<platform>.cpp), chosen by CMake.
void WriteToPlatformLog(const QString& text);
