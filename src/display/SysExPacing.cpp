#include "display/SysExPacing.h"

SysExPacing::Repaint SysExPacing::Pace()
{
    if (flavour == PlatformFlavour::Windows) {
        if (++Delay_Count == 5)
            Delay_Count = 0; // where a 10 ms pause once was
        ++Refresh_Count;
        Repaint repaint = Repaint::None;
        if (Refresh_Count == 10 && First_Refresh_Done == 0) {
            Refresh_Count = 0;
            First_Refresh_Done = 1;
            repaint = Repaint::First;
        }
        if (Refresh_Count == 50) {
            Refresh_Count = 0;
            repaint = Repaint::Further;
        }
        return repaint;
    }
    if (++Delay_Count == 15)
        Delay_Count = 0; // where a 30 ms pause once was
    return Repaint::None;
}
