#include "core/PlatformLog.h"

#include <windows.h>

void WriteToPlatformLog(const QString& text)
{
    OutputDebugStringW(reinterpret_cast<const wchar_t*>((text + QLatin1Char('\n')).utf16()));
}
