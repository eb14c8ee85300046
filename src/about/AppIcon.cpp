#include "about/AppIcon.h"

#include <QCoreApplication>
#include <QDir>

const QPixmap& IconPNG1()
{
    static const QPixmap icon(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("IconPNG1.png")));
    return icon;
}
