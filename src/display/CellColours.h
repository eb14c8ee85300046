#pragma once

#include <QColor>
#include <optional>

#include "capture/DataRow.h"

// The colour a key stands for, or none for the list's own text colour.
std::optional<QColor> TextColour(CellColour colour);

// The contrast of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, lighter over darker; 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `key` with its hue and saturation kept, darkened (on a light background) or
// lightened (on a dark one) just enough to reach `ratio` against `background`;
// `key` itself where it reaches it already.
QColor ReadableOn(const QColor& key, const QColor& background, double ratio = 4.5);
