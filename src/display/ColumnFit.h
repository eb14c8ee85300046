#pragma once

#include <cstddef>
#include <vector>

// Widens `column` to `needed` pixels when it is narrower, and takes the
// difference from `donor`, so that the columns' total width stays the same.
// The donor gives at most its whole width.
std::vector<int> WidenColumn(std::vector<int> widths, size_t column, int needed, size_t donor);
