// Systems without a set-up notification service (Windows watches the device
// count instead): the client never registers.

#include "midi/SetupWatcher.h"

struct SetupWatcher::Platform {};

SetupWatcher::~SetupWatcher()
{
    delete platform_;
}

bool SetupWatcher::Register(const QString&)
{
    return false;
}

QString SetupWatcher::MissingServiceHint()
{
    return {}; // nothing to load: the device count is watched instead
}
