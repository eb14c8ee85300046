#include "midi/MyMidiClientMBS.h"

#include "app/DebugLog.h"
#include "app/Module1.h"

void MyMidiClientMBS::Event_SetupChanged()
{
    Module1::MacMIDIListChange = true;
    DebugLog(QStringLiteral("MacSetupChanged"));
}
