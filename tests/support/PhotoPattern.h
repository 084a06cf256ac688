#pragma once
// Photo-like test content: gradients and edges, so a wrong line stride, channel order or a
// lossy step shows, and a see-through part when the format keeps it.
#include <QImage>

inline QImage photoLike(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255, 128 + ((x + y) & 127));
    }
    return image.convertToFormat(format);
}
