#include "StandinState.h"

// Tests drive the stand-in themselves.
void standin::OnFirstInitialize()
{
}
