#include "display/CellColours.h"

std::optional<QColor> TextColour(CellColour colour)
{
    switch (colour) {
    case CellColour::Red: return QColor(0xFF, 0x00, 0x00);
    case CellColour::Blue: return QColor(0x19, 0x8C, 0xDD);
    case CellColour::LightGreen: return QColor(0x06, 0xFF, 0x06);
    case CellColour::DarkGreen: return QColor(0x0C, 0x94, 0x49);
    case CellColour::Default: break;
    }
    return std::nullopt;
}
