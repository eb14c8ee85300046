#include "files/SaveFile.h"

#include <QSaveFile>

QString SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file)) {
        QString why = file.error() != QFileDevice::NoError ? file.errorString() : kSaveStopped;
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
