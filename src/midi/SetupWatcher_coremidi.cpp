// macOS: a CoreMIDI client. CoreMIDI calls the notification procedure on the
// run loop of the thread that created the client, here the main thread.

#include "midi/SetupWatcher.h"

#include <CoreMIDI/CoreMIDI.h>

struct SetupWatcher::Platform {
    MIDIClientRef client = 0;
    ~Platform()
    {
        if (client)
            MIDIClientDispose(client);
    }
};

namespace {

void OnNotification(const MIDINotification* message, void* owner)
{
    if (message && message->messageID == kMIDIMsgSetupChanged)
        static_cast<SetupWatcher*>(owner)->SetupChanged();
}

} // namespace

SetupWatcher::~SetupWatcher()
{
    delete platform_;
}

bool SetupWatcher::Register(const QString& name)
{
    if (platform_)
        return true;
    auto* platform = new Platform;
    const CFStringRef clientName = name.toCFString();
    const OSStatus status = MIDIClientCreate(clientName, OnNotification, this, &platform->client);
    CFRelease(clientName);
    if (status != noErr) {
        platform->client = 0;
        delete platform;
        return false;
    }
    platform_ = platform;
    return true;
}

QString SetupWatcher::MissingServiceHint()
{
    return {}; // CoreMIDI is part of the system
}
