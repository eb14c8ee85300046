#pragma once

#include <QDateTime>
#include <QString>

// A name that says what and when: "MIDI rows 2026-12-17 14.05.txt".
QString SuggestedFileName(const QString& what, const QDateTime& when, const QString& extension);

// `path` with the extension of the chosen name filter ("CSV (*.csv)" gives
// ".csv") when the name has none; as it is when it has one, or when the
// filter names no single extension ("All files (*)").
QString WithFilterExtension(const QString& path, const QString& filter);
