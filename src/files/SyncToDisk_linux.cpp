// Linux: fdatasync, which writes the data and what is needed to read it back
// (the file's size), without the times.

#include "files/SyncToDisk.h"

#include <QFile>
#include <unistd.h>

bool SyncToDisk(QFile& file)
{
    return file.flush() && ::fdatasync(file.handle()) == 0;
}
