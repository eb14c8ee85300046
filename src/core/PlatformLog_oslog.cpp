#include "core/PlatformLog.h"

#include <os/log.h>

void WriteToPlatformLog(const QString& text)
{
    os_log(OS_LOG_DEFAULT, "%{public}s", text.toUtf8().constData());
}
