#include "files/SysExFile.h"

#include "capture/SysExDump.h"
#include "files/SaveFile.h"

QString SaveSysExFile(const QString& path, const SysExDump& dump)
{
    return SaveFileWhole(path, [&](QIODevice& out) { return out.write(dump.bytes) == dump.bytes.size(); });
}
