#include "capture/SysExPacing.h"

SysExPacing::Repaint SysExPacing::Pace()
{
    if (flavour != PlatformFlavour::Windows)
        return Repaint::None;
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
