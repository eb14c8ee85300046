// The Windows-only platform files, built with the Windows cross compiler and
// run under wine (make windows-check): a few checks that print PASS or FAIL
// and "N passed, N failed".

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

#include "commands/SpaceKeyPlatform.h"
#include "core/PlatformLog.h"
#include "files/ReadAt.h"
#include "files/SyncToDisk.h"
#include "midi/SystemInputCount.h"

namespace {

int passed = 0;
int failed = 0;

void Check(bool ok, const char* what, const std::string& detail = {})
{
    (ok ? passed : failed) += 1;
    std::printf("%s: %s%s%s\n", ok ? "PASS" : "FAIL", what, detail.empty() ? "" : ": ", detail.c_str());
}

// What OutputDebugStringW hands to whoever listens: Windows raises it as an
// exception that a debugger (or this handler) sees before it is turned into
// the narrow form. The wide text is kept when it comes; the narrow one too.
std::wstring g_wide;
std::string g_narrow;

LONG CALLBACK CatchDebugOutput(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    if (record.ExceptionCode == DBG_PRINTEXCEPTION_WIDE_C && record.NumberParameters >= 2) {
        g_wide.append(reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]), record.ExceptionInformation[0] - 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
        g_narrow.append(reinterpret_cast<const char*>(record.ExceptionInformation[1]), record.ExceptionInformation[0] - 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

std::string Hex(const std::wstring& text)
{
    std::string out;
    char unit[8];
    for (const wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

} // namespace

int main()
{
    // The multimedia input count: a number, and the same when asked again.
    const int64_t count = SystemInputDeviceCount();
    Check(count >= 0 && count < 1000, "the multimedia input count is a device count", std::to_string(count));
    Check(SystemInputDeviceCount() == count, "the input count is the same when nothing changed");

    // The space bar, with no key held.
    const std::optional<bool> space = AskPlatformIfSpaceIsDown(0);
    Check(space.has_value(), "the platform answers whether the space bar is down");
    Check(space.has_value() && !*space, "the space bar reads as up when no key is held");

    // The debug log's sink, non-ASCII text included: "Clé ♪ MIDI: 144 60 100 0".
    const std::u16string line = u"Cl\u00e9 \u266a MIDI: 144 60 100 0";
    PVOID handler = AddVectoredExceptionHandler(1, CatchDebugOutput);
    WriteToPlatformLog(line);
    RemoveVectoredExceptionHandler(handler);
    const std::wstring expected = std::wstring(line.begin(), line.end()) + L"\n";
    if (!g_wide.empty()) {
        Check(g_wide == expected, "the debug log's sink writes its line whole, in UTF-16, with its line ending", Hex(g_wide));
    } else {
        // Only the narrow form came (wine): it must be the line as the system's
        // code page writes it, so nothing was cut or garbled on the way.
        const int size = WideCharToMultiByte(CP_ACP, 0, expected.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_ACP, 0, expected.c_str(), -1, narrow.data(), size, nullptr, nullptr);
        Check(g_narrow == narrow && narrow.find("MIDI: 144 60 100 0\n") != std::string::npos,
            "the debug log's sink writes its line whole, with its line ending (here only in the system's code page)", g_narrow);
    }

    // Making a capture file durable: a file written through a descriptor is
    // committed and reads back whole; a descriptor that is no file is refused.
    char folder[MAX_PATH] = {};
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "kcp", 0, path);
    const int descriptor = _open(path, _O_WRONLY | _O_BINARY | _O_TRUNC);
    const char block[] = "KCHK a block";
    const bool wrote = descriptor >= 0 && _write(descriptor, block, sizeof block) == static_cast<int>(sizeof block);
    Check(wrote && SyncDescriptorToDisk(descriptor), "a capture file's descriptor is made durable");
    if (descriptor >= 0)
        _close(descriptor);
    char back[sizeof block] = {};
    const int reading = _open(path, _O_RDONLY | _O_BINARY);
    Check(reading >= 0 && _read(reading, back, sizeof back) == static_cast<int>(sizeof back) && std::string(back) == block,
        "what was made durable reads back whole");
    // Reading a capture file at an offset: the bytes there, whole, wherever
    // the descriptor's position is; past the end is refused.
    char middle[6] = {};
    Check(reading >= 0 && ReadDescriptorAt(reading, 5, middle, 5) == 5 && std::string(middle) == "a blo"
            && ReadDescriptorAt(reading, 0, middle, 4) == 4 && std::string(middle, 4) == "KCHK",
        "a capture file is read at an offset, wherever its position is");
    Check(reading >= 0 && ReadDescriptorAt(reading, sizeof block - 2, middle, 5) == 2 && ReadDescriptorAt(reading, sizeof block, middle, 5) == 0
            && ReadDescriptorAt(9999, 0, middle, 1) == 0,
        "a read up to a capture file's end reads what is there, and a descriptor that is no file reads nothing");
    if (reading >= 0)
        _close(reading);
    DeleteFileA(path);
    Check(!SyncDescriptorToDisk(9999), "a descriptor that is no file is not said to be durable");

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
