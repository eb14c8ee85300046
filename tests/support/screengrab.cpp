// Pictures of the X screen for `make run` without a display, the screenshot
// script and the whole-program tests.
//   screengrab [--window ID] FILE.png [RRGGBB ...]
//     saves the whole screen (or only the X window ID, given as 0x... or
//     decimal) to FILE.png;
//   screengrab --count FILE.png [RRGGBB ...]
//     reads FILE.png instead.
// Given colours as RRGGBB, it then prints how many pixels of the picture have
// exactly each colour; given "all", every colour the picture has, with its count.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: screengrab [--window ID | --count] FILE.png [RRGGBB ...]\n");
    return 2;
}

long CountColour(const QImage& image, QRgb wanted)
{
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += line[x] == wanted ? 1 : 0;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    int next = 1;
    bool countOnly = false;
    WId window = 0;
    if (next < argc && std::strcmp(argv[next], "--count") == 0) {
        countOnly = true;
        ++next;
    } else if (next + 1 < argc && std::strcmp(argv[next], "--window") == 0) {
        bool ok = false;
        window = static_cast<WId>(QString::fromLatin1(argv[next + 1]).toULongLong(&ok, 0));
        if (!ok)
            return Usage();
        next += 2;
    }
    if (next >= argc)
        return Usage();
    const QString file = QString::fromLocal8Bit(argv[next++]);

    QImage image;
    if (countOnly) {
        if (!image.load(file)) {
            std::fprintf(stderr, "screengrab: could not read %s\n", qPrintable(file));
            return 1;
        }
    } else {
        QGuiApplication app(argc, argv);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap picture = screen ? screen->grabWindow(window) : QPixmap();
        if (picture.isNull() || !picture.save(file)) {
            std::fprintf(stderr, "screengrab: could not save %s\n", qPrintable(file));
            return 1;
        }
        image = picture.toImage();
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (next + 1 == argc && std::strcmp(argv[next], "all") == 0) {
        std::map<QRgb, long> counts;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                ++counts[line[x] & 0xFFFFFFu];
        }
        for (const auto& [colour, count] : counts)
            std::printf("%06X %ld\n", colour, count);
        return 0;
    }
    for (int i = next; i < argc; ++i) {
        bool ok = false;
        const QRgb wanted = 0xFF000000u | QString::fromLatin1(argv[i]).toUInt(&ok, 16);
        if (!ok)
            return Usage();
        std::printf("%s %ld\n", argv[i], CountColour(image, wanted));
    }
    return 0;
}
