// Windows: ReadFile at the offset an OVERLAPPED gives, on the system handle
// behind the C runtime's descriptor (whose position it moves).

#include "files/ReadAt.h"

#include <algorithm>
#include <io.h>
#include <windows.h>

size_t ReadDescriptorAt(int descriptor, uint64_t offset, void* into, size_t size)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    auto* bytes = static_cast<char*>(into);
    size_t read = 0;
    while (read < size) {
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const auto wanted = static_cast<DWORD>(std::min<size_t>(size - read, DWORD { 1 } << 30));
        DWORD got = 0;
        if (!::ReadFile(handle, bytes + read, wanted, &got, &at) || got == 0)
            break; // an error, or the end of the file
        read += got;
        offset += got;
    }
    return read;
}
