#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>


namespace Preferences {

QHash<QString, QVariant> dic;
std::unique_ptr<SqliteDatabase> dbv;

QString FolderFor(PlatformFlavour flavour)
{
    if (flavour == PlatformFlavour::Windows)
        return QDir::current().filePath(QStringLiteral("Libs"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(kFolderName);
}

bool Init_Database(PlatformFlavour flavour)
{
    dic.clear();
    dbv.reset();

    // The data folder itself may be missing on a fresh account: create what is missing.
    const QString folder = FolderFor(flavour);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(kFileName);

    if (QFileInfo::exists(file)) {
        dbv = SqliteDatabase::OpenExisting(file);
        if (dbv)
            ReadTable();
        return false;
    }
    dbv = SqliteDatabase::Create(file);
    if (!dbv)
        return false;
    dbv->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"); // a failure shows in later writes
    return true;
}

void ReadTable()
{
    if (!dbv)
        return;
    dbv->Query("SELECT Key,Value FROM Pref", [](const QString& key, const QString& value) { dic.insert(key, value); });
}

QVariant Value(const QString& key)
{
    return dic.value(key);
}

void Value(const QString& key, const QVariant& value)
{
    if (dbv) {
        if (!dbv->Execute("INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)", key, StoredText(value)))
            return; // the file keeps what it had, and so does the cache
    }
    dic.insert(key, value);
}

QString StoredText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

bool ToBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("True");
}

int64_t ToInt64(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::QString: {
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,18}$"));
        const QString text = value.toString();
        return decimal.match(text).hasMatch() ? text.toLongLong() : 0;
    }
    default:
        return 0;
    }
}

} // namespace Preferences
