// Windows: _commit, which asks the system to write the file's buffers to disk.

#include "files/SyncToDisk.h"

#include <io.h>

bool SyncDescriptorToDisk(int descriptor)
{
    return ::_commit(descriptor) == 0;
}
