/*
 * Draws the program's small images and cursors with QPainter at run time. Each call paints a fresh
 * image, and nothing is cached. The logo is opaque on black, while the play sign and the sticker
 * use premultiplied alpha over a transparent fill. Cursors are painted into transparent 32x32
 * pixmaps with an explicit hot spot.
 */
#include "window/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Artwork {

QImage logo()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring's gradient runs diagonally from orange at the top-left to red at the bottom-right.
    QLinearGradient ring(0, 0, 48, 48);
    ring.setColorAt(0, QColor(250, 180, 60));
    ring.setColorAt(1, QColor(200, 60, 40));
    p.setPen(QPen(QBrush(ring), 4));
    p.setBrush(QColor(25, 25, 35));
    // The 4-pixel pen is centred on the circle's edge, so the ring spans 2 to 46 and stays inside
    // the 48-pixel image.
    p.drawEllipse(QRectF(4, 4, 40, 40));
    // A "K" of three strokes.
    p.setPen(QPen(QColor(245, 240, 230), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 14), QPointF(18, 34));
    p.drawLine(QPointF(31, 14), QPointF(20, 24));
    p.drawLine(QPointF(22, 24), QPointF(31, 34));
    return image;
}

QImage playSign()
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 0, 150));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(18, 12), QPointF(8, 18)}));
    return image;
}

QImage sticker()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A yellow note whose bottom-right corner is folded over, with a red pin at the top.
    const QPolygonF note({QPointF(3, 5), QPointF(45, 5), QPointF(45, 33), QPointF(33, 45), QPointF(3, 45)});
    p.setPen(QPen(QColor(120, 90, 10), 1.5));
    p.setBrush(QColor(255, 214, 64));
    p.drawPolygon(note);
    p.setBrush(QColor(220, 170, 40));
    p.drawPolygon(QPolygonF({QPointF(45, 33), QPointF(33, 33), QPointF(33, 45)}));
    p.setPen(QPen(QColor(190, 150, 40), 1.5));
    for (int y : {17, 24, 31})
        p.drawLine(QPointF(9, y), QPointF(y < 30 ? 39 : 28, y));
    p.setPen(QPen(QColor(90, 10, 10), 1));
    p.setBrush(QColor(215, 40, 40));
    p.drawEllipse(QPointF(24, 6), 4, 4);
    return image;
}

QCursor hand()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8, 14, 16, 14), 5, 5);
    for (int i = 0; i < 4; ++i)
        palm.addRoundedRect(QRectF(8.5 + i * 4, 4 + (i == 0 || i == 3 ? 3 : 0), 3.5, 14), 1.75, 1.75);
    palm.addRoundedRect(QRectF(3, 16, 8, 4), 2, 2);
    // simplified() merges the overlapping rectangles into one outline, so their inner edges are
    // not stroked.
    p.drawPath(palm.simplified());
    return QCursor(pixmap, 16, 16);
}

QCursor pencil(const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotation about the bottom-left corner lays x along the diagonal, so the lead's tip at x =
    // 1.5 lands near (1,31), the hot spot.
    p.translate(0, 32);
    p.rotate(-45);
    // Body, wooden cone and lead, lying along the diagonal with the lead at the hot spot; a
    // light rim around a dark outline keeps the black pencil visible on dark pictures.
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked first with a wide, half-transparent white pen; the shapes drawn over
    // it cover its inner half and leave a light rim.
    p.drawPolygon(QPolygonF({QPointF(39, -3.5), QPointF(39, 3.5), QPointF(9, 3.5), QPointF(1.5, 0), QPointF(9, -3.5)}));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(9, -3.5, 30, 7));
    p.setBrush(QColor(235, 200, 150));
    QPolygonF cone({QPointF(9, -3.5), QPointF(9, 3.5), QPointF(1.5, 0)});
    p.drawPolygon(cone);
    p.setBrush(colour);
    // The lead is the cone's tip, filled in the pencil's colour.
    p.drawPolygon(QPolygonF({QPointF(4, -1.2), QPointF(4, 1.2), QPointF(1.5, 0)}));
    return QCursor(pixmap, 1, 31);
}

} // namespace Artwork
