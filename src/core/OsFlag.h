#pragma once

#include <QString>

// The operating-system flag the program branches on: "windows" when the
// platform's version description names Windows (in any case), otherwise "mac".
QString OsFlagFromDescription(const QString& description);

// The platform's version description: system name, blank, major.minor.patch,
// build in parentheses; for example "Linux 6.1.0 (#1 SMP Debian 6.1.76-1)".
QString PlatformVersionDescription();
