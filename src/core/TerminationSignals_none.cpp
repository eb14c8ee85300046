#include "core/TerminationSignals.h"

// No POSIX signals here: the window's own close and Quit end the program.
void QuitOnTerminationSignals()
{
}
