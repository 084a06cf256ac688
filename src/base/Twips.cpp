/*
 * Converts between screen pixels and twips using the primary screen's logical DPI, read again on
 * every call. When there is no screen or its DPI is zero or less, 96 DPI is used instead. Results
 * are rounded to the nearest whole twip or pixel.
 */
#include "base/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {

namespace {
double perPixel(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    // At 120 DPI a pixel is 1440 / 120 = 12 twips.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
} // namespace

double perPixelX() { return perPixel(true); }
double perPixelY() { return perPixel(false); }
int fromPixelsX(double px) { return int(std::lround(px * perPixelX())); }
int fromPixelsY(double px) { return int(std::lround(px * perPixelY())); }
int toPixelsX(double twips) { return int(std::lround(twips / perPixelX())); }
int toPixelsY(double twips) { return int(std::lround(twips / perPixelY())); }

} // namespace Twips
