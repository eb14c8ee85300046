#pragma once

#include <QString>

// The two kinds of platform the program tells apart: Windows, and everything
// else, which behaves as macOS does (Linux included).
enum class PlatformFlavour { Mac, Windows };

// Windows when the platform's version description names Windows (in any
// case), otherwise Mac.
PlatformFlavour FlavourFromDescription(const QString& description);
// The flavour as the debug log names it: "mac" or "windows".
QString FlavourName(PlatformFlavour flavour);

// The platform's version description: system name, blank, major.minor.patch,
// build in parentheses; for example "Linux 6.1.0 (#1 SMP Debian 6.1.76-1)".
QString PlatformVersionDescription();
