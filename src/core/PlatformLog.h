#pragma once

#include <string_view>

// Writes one line of the debug log where the platform keeps such lines:
// stderr on Linux, os_log on macOS, OutputDebugString on Windows. The line
// is UTF-16, without its line ending. One source file per platform
// (PlatformLog_<platform>.cpp), chosen by CMake; the Windows one is plain C++
// over the Windows API, so that it builds on its own (make windows-check).
void WriteToPlatformLog(std::u16string_view line);
