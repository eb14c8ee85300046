// POSIX: pread, which leaves the descriptor's position as it was.

#include "files/ReadAt.h"

#include <cerrno>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

size_t ReadDescriptorAt(int descriptor, uint64_t offset, void* into, size_t size)
{
    auto* bytes = static_cast<char*>(into);
    size_t read = 0;
    while (read < size) {
        if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
            break;
        const ssize_t got = ::pread(descriptor, bytes + read, size - read, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // an error, or the end of the file
        read += static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return read;
}
