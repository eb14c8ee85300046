#include "midi/DeviceRelease.h"

// The release and re-acquisition steps come with device-change handling; until
// then the application's Activate and Deactivate only track App_Is_Active.
void ReleaseDevices()
{
}

void ReacquireDevices()
{
}
