// Counts the pixels of one exact colour inside a rectangle of a screenshot, so
// that a shell script can tell whether a line of that colour was drawn there.
// Usage: pixel_count IMAGE LEFT TOP WIDTH HEIGHT RRGGBB
// Prints the count; the rectangle is clipped to the image.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s IMAGE LEFT TOP WIDTH HEIGHT RRGGBB\n", argv[0]);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const QRect area = QRect(QString(argv[2]).toInt(), QString(argv[3]).toInt(),
                             QString(argv[4]).toInt(), QString(argv[5]).toInt())
                           .intersected(image.rect());
    const QRgb wanted = QColor(QStringLiteral("#") + QString(argv[6])).rgb();
    long count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) | 0xFF000000u) == wanted ? 1 : 0;
    }
    std::printf("%ld\n", count);
    return 0;
}
