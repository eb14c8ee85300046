#include "core/PlatformLog.h"

#include <QStringView>
#include <os/log.h>

void WriteToPlatformLog(std::u16string_view line)
{
    os_log(OS_LOG_DEFAULT, "%{public}s", QStringView(line.data(), static_cast<qsizetype>(line.size())).toUtf8().constData());
}
