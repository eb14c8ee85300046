#include "core/AlsaErrors.h"

#include <alsa/asoundlib.h>

namespace {
void DropAlsaError(const char*, int, const char*, int, const char*, ...)
{
}
} // namespace

void SilenceAlsaErrors()
{
    snd_lib_error_set_handler(&DropAlsaError);
}
