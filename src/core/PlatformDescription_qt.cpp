// macOS and Windows: the system's product name and version as Qt reads them.

#include <QOperatingSystemVersion>
#include <QSysInfo>

#include "core/PlatformFlavour.h"

QString PlatformVersionDescription()
{
    const auto version = QOperatingSystemVersion::current();
    const QString name = version.name().isEmpty() ? QSysInfo::productType() : version.name();
    return name + QLatin1Char(' ') + QString::number(qMax(0, version.majorVersion())) + QLatin1Char('.')
        + QString::number(qMax(0, version.minorVersion())) + QLatin1Char('.')
        + QString::number(qMax(0, version.microVersion())) + QStringLiteral(" (")
        + QSysInfo::kernelVersion() + QLatin1Char(')');
}
