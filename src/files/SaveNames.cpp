#include "files/SaveNames.h"

#include <QFileInfo>
#include <QRegularExpression>

QString SuggestedFileName(const QString& what, const QDateTime& when, const QString& extension)
{
    // Dots, not colons, between hours and minutes: a colon is no part of a name on every system.
    return what + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QLatin1Char('.') + extension;
}

QString WithFilterExtension(const QString& path, const QString& filter)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    static const QRegularExpression kOneExtension(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)"));
    const QRegularExpressionMatch match = kOneExtension.match(filter);
    return match.hasMatch() ? path + QLatin1Char('.') + match.captured(1) : path;
}
