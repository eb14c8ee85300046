#pragma once

// Makes what was written through the file descriptor durable: on disk, not
// only in the system's cache, so that a power cut keeps it. One source file
// per platform (SyncToDisk_<platform>.cpp), free of Qt so that each can be
// checked on its own platform. False when the system says it failed.
bool SyncDescriptorToDisk(int descriptor);
