#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include "prefs/Preferences.h"
#include "prefs/SqliteDatabase.h"

// The preferences file of this run's data folder.
inline QString PreferencesFile(PlatformFlavour flavour = PlatformFlavour::Mac)
{
    return QDir(Preferences::FolderFor(flavour)).filePath(Preferences::kFileName);
}

// Every row of Pref, as "key=value", read straight from the file.
inline QStringList StoredRows(const QString& file = PreferencesFile())
{
    QStringList rows;
    auto db = SqliteDatabase::OpenExisting(file);
    if (db)
        db->Query("SELECT Key,Value FROM Pref ORDER BY Key", [&](const QString& key, const QString& value) { rows << key + "=" + value; });
    return rows;
}
