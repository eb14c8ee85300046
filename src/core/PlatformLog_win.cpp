#include "core/PlatformLog.h"

#include <string>
#include <windows.h>

void WriteToPlatformLog(std::u16string_view line)
{
    // wchar_t is UTF-16 on Windows, as the line is.
    std::wstring text(line.begin(), line.end());
    text += L'\n';
    OutputDebugStringW(text.c_str());
}
