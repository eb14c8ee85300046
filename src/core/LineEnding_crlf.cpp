#include "core/LineEnding.h"

QString PlatformLineEnding()
{
    return QStringLiteral("\r\n");
}
