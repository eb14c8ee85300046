#include "about/AppIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString IconPNG1File(const QString& programFolder)
{
    const QDir folder(programFolder);
    for (const QString& place : { QStringLiteral("IconPNG1.png"), QStringLiteral("../share/kestrapod/IconPNG1.png") }) {
        const QFileInfo file(folder.filePath(place));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

const QPixmap& IconPNG1()
{
    static const QPixmap icon(IconPNG1File(QCoreApplication::applicationDirPath()));
    return icon;
}
