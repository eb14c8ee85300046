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

std::vector<int> KeepTotalWidth(std::vector<int> widths, size_t resized, int total, int minimum)
{
    if (resized >= widths.size())
        return widths;
    int excess = 0;
    for (const int width : widths)
        excess += width;
    excess -= total;
    if (excess < 0) {
        widths.back() -= excess; // a narrower column leaves its room to the last
        return widths;
    }
    for (size_t column = widths.size() - 1; column > resized && excess > 0; --column) {
        const int given = std::clamp(widths[column] - minimum, 0, excess);
        widths[column] -= given;
        excess -= given;
    }
    widths[resized] -= excess; // the others are at their least: the resized column stops there
    return widths;
}
