// Windows: _commit, which asks the system to write the file's buffers to disk.

#include "files/SyncToDisk.h"

#include <QFile>
#include <io.h>

bool SyncToDisk(QFile& file)
{
    return file.flush() && (file.handle() < 0 || ::_commit(file.handle()) == 0);
}
