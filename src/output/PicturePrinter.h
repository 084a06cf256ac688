#pragma once
#include <QImage>
#include <QRectF>

// Prints a picture on the desktop's default printer, with no dialog.
namespace PicturePrinter {

// Where the picture lands on the page, in twips from the printable area's top left corner:
// the picture's size in hundredths of a millimetre (at the screen's density), times scale,
// read as twips. At scale 0.35 that is about six tenths of the picture's size on screen.
QRectF placeTwips(QSize picturePx, double twipsPerPixelX, double twipsPerPixelY, double x, double y, double scale);
// False when there is no picture or no default printer, or the page cannot be started.
bool print(const QImage &picture, double x, double y, double scale);

} // namespace PicturePrinter
