// Other POSIX systems (macOS): fsync hands the data to the drive, which may
// keep it in its own cache; F_FULLFSYNC, where there is one, asks the drive
// to write it out too.

#include "files/SyncToDisk.h"

#include <fcntl.h>
#include <unistd.h>

bool SyncDescriptorToDisk(int descriptor)
{
#ifdef F_FULLFSYNC
    if (::fcntl(descriptor, F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(descriptor) == 0;
}
