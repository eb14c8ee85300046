#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Preferences {

QString FolderFor(PlatformFlavour flavour)
{
    if (flavour == PlatformFlavour::Windows)
        return QDir::current().filePath(QStringLiteral("Libs"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(kFolderName);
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

bool PreferencesStore::Open(PlatformFlavour flavour)
{
    cache_.clear();
    db_.reset();
    refused_ = false;

    // The data folder itself may be missing on a fresh account: create what is missing.
    const QString folder = Preferences::FolderFor(flavour);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(Preferences::kFileName);

    if (QFileInfo::exists(file)) {
        db_ = SqliteDatabase::OpenExisting(file);
        if (db_)
            ReadTable();
        return false;
    }
    db_ = SqliteDatabase::Create(file);
    if (!db_)
        return false;
    db_->Execute("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"); // a failure shows in later writes
    return true;
}

void PreferencesStore::ReadTable()
{
    // A table that reads whole is not enough: where an index has lost a row,
    // a key written goes in as a second row beside the lost one, and the
    // next start may read the old value back.
    if (!db_
        || (db_->Query("SELECT Key,Value FROM Pref", [this](const QString& key, const QString& value) { cache_.insert(key, value); })
            && db_->HoldsTogether()))
        return;
    if (db_->HeldByAnother())
        return; // another instance writes to it for a moment: it is ours still
    // SQLite would still take rows into the pages that read, changing a
    // file that the program must leave as it found it.
    cache_.clear();
    db_.reset();
    refused_ = true;
}

void PreferencesStore::SetValue(const QString& key, const QVariant& value)
{
    if (refused_)
        return; // as a write that fails: the file keeps what it had, and so does the cache
    if (db_) {
        if (!db_->Execute("INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)", key, Preferences::StoredText(value)))
            return; // the file keeps what it had, and so does the cache
    }
    cache_.insert(key, value);
}
