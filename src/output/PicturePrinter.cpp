/*
 * Prints one picture without a dialog. It works out where the picture lands on the page, then
 * hands the picture to the print module, which is loaded on demand, and turns the module's outcome
 * into true or false. Each way of not printing is logged to the output category.
 */
#include "output/PicturePrinter.h"

#include "base/Twips.h"
#include "output/OutputLog.h"
#include "output/PrintModule.h"

namespace PicturePrinter {

namespace {
constexpr double TwipsPerInch = 1440.0;
constexpr double HimetricPerInch = 2540.0;
} // namespace

QRectF placeTwips(QSize picturePx, double twipsPerPixelX, double twipsPerPixelY, double x, double y, double scale)
{
    // Pixels times twips per pixel gives twips, and 2540/1440 turns those into hundredths of a
    // millimetre. For example, 100 px at 15 twips a pixel is 1500 twips, or about 2646, and at
    // scale 0.35 the picture is about 926 twips wide.
    const double widthHimetric = picturePx.width() * twipsPerPixelX * HimetricPerInch / TwipsPerInch;
    const double heightHimetric = picturePx.height() * twipsPerPixelY * HimetricPerInch / TwipsPerInch;
    return {x, y, scale * widthHimetric, scale * heightHimetric};
}

bool print(const QImage &picture, double x, double y, double scale)
{
    if (picture.isNull())
        return false;
    // Without the module nothing can be printed, and this is no error of the picture.
    const PrintModule::Api *module = PrintModule::api();
    if (!module) {
        qCInfo(outputLog) << "print support is missing; nothing printed";
        return false;
    }
    const QRectF place = placeTwips(picture.size(), Twips::perPixelX(), Twips::perPixelY(), x, y, scale);
    QString printer;
    switch (module->printPicture(picture, place, printer)) {
    case PrintModule::Outcome::Printed:
        return true;
    case PrintModule::Outcome::NoPrinter:
        qCInfo(outputLog) << "no default printer; nothing printed";
        return false;
    case PrintModule::Outcome::CannotStart:
        qCInfo(outputLog).noquote() << "cannot print on" << printer;
        return false;
    }
    // This is reached only for a value outside the three named outcomes.
    return false;
}

} // namespace PicturePrinter
