// Draws the application icon, IconPNG1.png: a MIDI socket (five pins in a
// half circle inside a round shell with its key notch) on a rounded tile.
// Drawn on a 256-pixel grid and scaled to SIZE (256 when not given).
//   make_icon OUTPUT.png [SIZE]

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    constexpr int size = 256;
    const int pixels = argc == 3 ? std::atoi(argv[2]) : size;
    if (argc < 2 || argc > 3 || pixels < 16 || pixels > 1024) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIZE 16..1024]\n");
        return 2;
    }
    QImage icon(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / double(size), pixels / double(size));

    // Tile.
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0, QColor(0x2B, 0x3A, 0x67));
    tile.setColorAt(1, QColor(0x13, 0x1B, 0x33));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 44, 44);

    // Socket shell with the key notch at the top.
    const QPointF centre(size / 2.0, size / 2.0 + 6);
    p.setBrush(QColor(0xE8, 0xEC, 0xF4));
    p.drawEllipse(centre, 92, 92);
    p.setBrush(QColor(0x1E, 0x28, 0x48));
    p.drawEllipse(centre, 74, 74);
    p.setBrush(QColor(0xE8, 0xEC, 0xF4));
    p.drawRect(QRectF(centre.x() - 11, centre.y() - 92, 22, 26));

    // Five pins on a half circle, the middle one at the bottom.
    p.setBrush(QColor(0xFF, 0xB3, 0x1F));
    for (const double degrees : { 180.0, 135.0, 90.0, 45.0, 0.0 }) {
        const double angle = qDegreesToRadians(degrees);
        p.drawEllipse(QPointF(centre.x() + 46 * std::cos(angle), centre.y() + 46 * std::sin(angle)), 11, 11);
    }
    p.end();
    return icon.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
