#pragma once

class QFile;

// Makes what was written to `file` durable: on disk, not only in the
// system's cache, so that a power cut keeps it. One source file per
// platform (SyncToDisk_<platform>.cpp). False when the system says it failed.
bool SyncToDisk(QFile& file);
