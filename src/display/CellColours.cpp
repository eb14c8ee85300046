#include "display/CellColours.h"

#include <algorithm>
#include <cmath>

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

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& key, const QColor& background, double ratio)
{
    if (ContrastRatio(key, background) >= ratio)
        return key;
    // Toward black on a light background, toward white on a dark one, a step
    // of lightness at a time.
    const bool darken = RelativeLuminance(background) > 0.18;
    const QColor hsl = key.toHsl();
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += darken ? -1 : 1) {
        const QColor tried = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (ContrastRatio(tried, background) >= ratio)
            return tried;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}
