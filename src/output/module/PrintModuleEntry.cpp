// The print module: the one place that calls into Qt Print Support. Built as
// libkorvaprint.so and loaded by PrintModule::api() at the first print.
#include "output/PrintModule.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr double TwipsPerInch = 1440.0;

PrintModule::Outcome printPicture(const QImage &picture, const QRectF &placeTwips, QString &printerName)
{
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        return PrintModule::Outcome::NoPrinter;
    printerName = target.printerName();
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Korva Dovodi"));
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintModule::Outcome::CannotStart;
    const double dotsPerTwip = printer.resolution() / TwipsPerInch;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(placeTwips.x() * dotsPerTwip, placeTwips.y() * dotsPerTwip,
                             placeTwips.width() * dotsPerTwip, placeTwips.height() * dotsPerTwip),
                      picture);
    // Ending the painter ends the document: the page goes to the printer now.
    return painter.end() ? PrintModule::Outcome::Printed : PrintModule::Outcome::CannotStart;
}

const PrintModule::Api functions{printPicture};

} // namespace

extern "C" Q_DECL_EXPORT const PrintModule::Api *korvaPrintApi()
{
    return &functions;
}
