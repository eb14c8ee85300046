#include "capture/SysExPacing.h"

SysExPacing::Repaint SysExPacing::Pace()
{
    if (flavour == PlatformFlavour::Windows) {
        if (++delayCount == 5)
            delayCount = 0; // where a 10 ms pause once was
        ++refreshCount;
        Repaint repaint = Repaint::None;
        if (refreshCount == 10 && firstRefreshDone == 0) {
            refreshCount = 0;
            firstRefreshDone = 1;
            repaint = Repaint::First;
        }
        if (refreshCount == 50) {
            refreshCount = 0;
            repaint = Repaint::Further;
        }
        return repaint;
    }
    if (++delayCount == 15)
        delayCount = 0; // where a 30 ms pause once was
    return Repaint::None;
}
