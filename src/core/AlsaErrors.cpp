#include "core/AlsaErrors.h"

#if __has_include(<alsa/asoundlib.h>) && defined(__linux__)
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
#else
void SilenceAlsaErrors()
{
}
#endif
