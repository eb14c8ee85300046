// Other POSIX systems (macOS): fsync.

#include "files/SyncToDisk.h"

#include <QFile>
#include <unistd.h>

bool SyncToDisk(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}
