#pragma once

#include <QColor>
#include <optional>

#include "capture/DataRow.h"

// The colour a key stands for, or none for the list's own text colour.
std::optional<QColor> TextColour(CellColour colour);
