#pragma once

#include <cstddef>
#include <vector>

// Widens `column` to `needed` pixels when it is narrower, and takes the
// difference from `donor`, so that the columns' total width stays the same.
// The donor gives at most its whole width.
std::vector<int> WidenColumn(std::vector<int> widths, size_t column, int needed, size_t donor);

// After the user made `resized` wider or narrower: the columns' total back to
// `total`. What it grew by is taken from the columns right of it, the last
// first, none below `minimum` (then from `resized` itself); what it shrank by
// goes to the last column. Columns left of it never change.
std::vector<int> KeepTotalWidth(std::vector<int> widths, size_t resized, int total, int minimum);
