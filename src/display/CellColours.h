#pragma once

#include <QColor>
#include <optional>

#include "capture/DataRow.h"

// The colour a key stands for, or none for the list's own text colour.
std::optional<QColor> TextColour(CellColour colour);

// The contrast of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, lighter over darker; 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// What "Readable Colours" aims at: WCAG's 4.5:1 for text, with a margin, as
// anti-aliasing draws thin strokes lighter than their colour (a key chosen at
// exactly 4.5:1 measures about 4.46:1 on screen).
inline constexpr double kReadableRatio = 4.8;

// `key` with its hue and saturation kept, darkened (on a light background) or
// lightened (on a dark one) just enough to reach `ratio` against `background`;
// `key` itself where it reaches it already. On the few mid-greys that neither
// black nor white reach `ratio` against, the better of the two.
QColor ReadableOn(const QColor& key, const QColor& background, double ratio = kReadableRatio);
