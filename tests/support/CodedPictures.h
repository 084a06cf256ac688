#pragma once
// Pictures whose pixels tell where they are, and the readers that tell from a screenshot or
// a grab of the window which part of which picture shows there.
#include <QColor>
#include <QImage>
#include <QString>

namespace coded {

// Each row has its own colour, so a screenshot tells which rows of the picture show.
inline QImage rows(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(200, y % 256, 40 + (y / 256) * 100);
    }
    return image;
}

// The picture's row shown at the window's row; -1 where no picture is (black).
inline int rowShownAt(const QImage &shot, int windowRow)
{
    const QRgb p = shot.pixel(10, windowRow);
    if (qRed(p) != 200)
        return -1;
    return qGreen(p) + ((qBlue(p) - 40) / 100) * 256;
}

// One line through the middle of a frame of a slide transition between two plain pictures,
// every eighth pixel read as 'o' (the old picture), 'n' (the new one) or '?' (anything else:
// black, a torn or half-drawn frame); "size" when the frame is not the pictures' size.
inline QString transitionLine(const QImage &shot, QSize size, bool vertical, QColor old, QColor incoming)
{
    if (shot.size() != size)
        return QStringLiteral("size");
    const int length = (vertical ? size.height() : size.width()) / 8;
    QString letters;
    for (int i = 0; i < length; ++i) {
        const QRgb p = vertical ? shot.pixel(size.width() / 2, i * 8 + 4) : shot.pixel(i * 8 + 4, size.height() / 2);
        letters += p == old.rgb() ? u'o' : p == incoming.rgb() ? u'n' : u'?';
    }
    return letters;
}

} // namespace coded
