#include "midi/MyMidiClientMBS.h"

#include "core/DebugLog.h"

void MyMidiClientMBS::Event_SetupChanged()
{
    onSetupChanged_();
    DebugLog(QStringLiteral("MacSetupChanged"));
}
