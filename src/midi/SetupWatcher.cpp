#include "midi/SetupWatcher.h"

#include "core/DebugLog.h"

// What the platforms share; each platform's file defines Platform, Register
// and the destructor.

SetupWatcher::SetupWatcher(std::function<void()> onChanged)
    : onChanged_(std::move(onChanged))
{
}

bool SetupWatcher::IsRegistered() const
{
    return platform_ != nullptr;
}

void SetupWatcher::SetupChanged()
{
    onChanged_();
    DebugLog(QStringLiteral("MacSetupChanged"));
}

std::unique_ptr<SetupWatcher> SetupWatcher::Make(std::function<void()> onChanged)
{
    return std::make_unique<SetupWatcher>(std::move(onChanged));
}
