// Saves a picture of the whole X screen to a file (used by `make run` without a
// display, and by the whole-program tests). Given colours as RRGGBB, it also
// prints how many pixels of the picture have exactly each colour.
//   screengrab FILE.png [RRGGBB ...]

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screengrab FILE.png [RRGGBB ...]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screengrab: could not save %s\n", argv[1]);
        return 1;
    }
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const QRgb wanted = 0xFF000000u | QString::fromLatin1(argv[i]).toUInt(&ok, 16);
        long count = 0;
        for (int y = 0; ok && y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                count += line[x] == wanted ? 1 : 0;
        }
        std::printf("%s %ld\n", argv[i], count);
    }
    return 0;
}
