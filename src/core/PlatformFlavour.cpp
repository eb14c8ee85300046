#include "core/PlatformFlavour.h"

#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>

#if defined(Q_OS_LINUX)
#include <sys/utsname.h>
#endif

PlatformFlavour FlavourFromDescription(const QString& description)
{
    return description.contains(QLatin1String("Windows"), Qt::CaseInsensitive) ? PlatformFlavour::Windows
                                                                                 : PlatformFlavour::Mac;
}

QString FlavourName(PlatformFlavour flavour)
{
    return flavour == PlatformFlavour::Windows ? QStringLiteral("windows") : QStringLiteral("mac");
}

namespace {

// "6.1.0-18-amd64" -> "6.1.0"; missing parts count as 0.
QString MajorMinorPatch(const QString& release)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(release);
    if (!match.hasMatch())
        return QStringLiteral("0.0.0");
    auto part = [&](int i) { return match.captured(i).isEmpty() ? QStringLiteral("0") : match.captured(i); };
    return part(1) + QLatin1Char('.') + part(2) + QLatin1Char('.') + part(3);
}

} // namespace

QString PlatformVersionDescription()
{
#if defined(Q_OS_LINUX)
    utsname names {};
    if (uname(&names) == 0) {
        return QString::fromUtf8(names.sysname) + QLatin1Char(' ')
            + MajorMinorPatch(QString::fromUtf8(names.release)) + QStringLiteral(" (")
            + QString::fromUtf8(names.version) + QLatin1Char(')');
    }
    return QStringLiteral("Linux 0.0.0 ()");
#else
    const auto version = QOperatingSystemVersion::current();
    const QString name = version.name().isEmpty() ? QSysInfo::productType() : version.name();
    return name + QLatin1Char(' ') + QString::number(qMax(0, version.majorVersion())) + QLatin1Char('.')
        + QString::number(qMax(0, version.minorVersion())) + QLatin1Char('.')
        + QString::number(qMax(0, version.microVersion())) + QStringLiteral(" (")
        + QSysInfo::kernelVersion() + QLatin1Char(')');
#endif
}
