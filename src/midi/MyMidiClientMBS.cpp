#include "midi/MyMidiClientMBS.h"

#include "core/DebugLog.h"
#include "app/Module1.h"

void MyMidiClientMBS::Event_SetupChanged()
{
    Module1::MacMIDIListChange = true;
    DebugLog(QStringLiteral("MacSetupChanged"));
}
