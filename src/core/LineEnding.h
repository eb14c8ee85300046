#pragma once

#include <QString>

// The platform's own line ending: "\r\n" on Windows, "\n" elsewhere. One
// source file per platform (LineEnding_<platform>.cpp).
QString PlatformLineEnding();
