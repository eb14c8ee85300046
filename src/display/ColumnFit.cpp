#include "display/ColumnFit.h"

#include <algorithm>

std::vector<int> WidenColumn(std::vector<int> widths, size_t column, int needed, size_t donor)
{
    if (column >= widths.size() || donor >= widths.size() || column == donor)
        return widths;
    const int taken = std::clamp(needed - widths[column], 0, widths[donor]);
    widths[column] += taken;
    widths[donor] -= taken;
    return widths;
}
