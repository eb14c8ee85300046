// Linux: the kernel's name, release and version as uname() gives them.

#include <QRegularExpression>
#include <sys/utsname.h>

#include "core/PlatformFlavour.h"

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
    utsname names {};
    if (uname(&names) == 0) {
        return QString::fromUtf8(names.sysname) + QLatin1Char(' ')
            + MajorMinorPatch(QString::fromUtf8(names.release)) + QStringLiteral(" (")
            + QString::fromUtf8(names.version) + QLatin1Char(')');
    }
    return QStringLiteral("Linux 0.0.0 ()");
}
