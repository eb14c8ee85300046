// Linux: fdatasync, which writes the data and what is needed to read it back
// (the file's size), without the times.

#include "files/SyncToDisk.h"

#include <unistd.h>

bool SyncDescriptorToDisk(int descriptor)
{
    return ::fdatasync(descriptor) == 0;
}
