#include "capture/RowFilter.h"

bool RowFilter::Hides(const DataRow& row) const
{
    if (row.kind != RowKind::Message || row.status < 0xF8)
        return false;
    switch (row.status) {
    case 0xF8: return hideClock;
    case 0xFE: return hideActiveSensing;
    default: return hideOtherRealTime;
    }
}
