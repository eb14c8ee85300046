#include "core/AlsaErrors.h"

// Without ALSA there is nothing to silence.
void SilenceAlsaErrors()
{
}
