#include "midi/KernelInputQueue.h"

std::unique_ptr<KernelInputQueue> MakePlatformKernelInputQueue()
{
    return std::make_unique<KernelInputQueue>();
}
