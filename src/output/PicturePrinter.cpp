#include "output/PicturePrinter.h"

#include "base/Twips.h"
#include "output/OutputLog.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace PicturePrinter {

namespace {
constexpr double TwipsPerInch = 1440.0;
constexpr double HimetricPerInch = 2540.0;
} // namespace

QRectF placeTwips(QSize picturePx, double twipsPerPixelX, double twipsPerPixelY, double x, double y, double scale)
{
    const double widthHimetric = picturePx.width() * twipsPerPixelX * HimetricPerInch / TwipsPerInch;
    const double heightHimetric = picturePx.height() * twipsPerPixelY * HimetricPerInch / TwipsPerInch;
    return {x, y, scale * widthHimetric, scale * heightHimetric};
}

bool print(const QImage &picture, double x, double y, double scale)
{
    if (picture.isNull())
        return false;
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        qCInfo(outputLog) << "no default printer; nothing printed";
        return false;
    }
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Korva Dovodi"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        qCInfo(outputLog).noquote() << "cannot print on" << target.printerName();
        return false;
    }
    const double dotsPerTwip = printer.resolution() / TwipsPerInch;
    const QRectF place = placeTwips(picture.size(), Twips::perPixelX(), Twips::perPixelY(), x, y, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(place.x() * dotsPerTwip, place.y() * dotsPerTwip, place.width() * dotsPerTwip,
                             place.height() * dotsPerTwip),
                      picture);
    // Ending the painter ends the document: the page goes to the printer now.
    return painter.end();
}

} // namespace PicturePrinter
