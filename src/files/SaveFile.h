#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

// Writes a file whole or not at all: `write` fills a file beside `path`,
// which is renamed onto `path` only when `write` returned true and every
// byte reached the disk. A failed or stopped save leaves any file of that
// name as it was, and nothing beside it. Returns what went wrong (kStopped
// when `write` stopped), empty on success.
QString SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

// What SaveFileWhole says when `write` stopped without a device error.
inline const QString kSaveStopped = QStringLiteral("Cancelled.");
