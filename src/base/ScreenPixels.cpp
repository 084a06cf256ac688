/*
 * Turns screen-pixel sizes and places into window units by dividing by the device pixel ratio,
 * counting a ratio of zero or below as 1, and works out where a centred window goes and which part
 * of it the screen shows.
 */
#include "base/ScreenPixels.h"

#include <cmath>

namespace ScreenPixels {

namespace {
double usable(double ratio)
{
    return ratio > 0 ? ratio : 1.0;
}

// For 101 pixels at ratio 2.0 the quotient 50.5 rounds up to 51, while 100 pixels gives 50.
int unitsFor(int pixels, double ratio)
{
    // 1e-9 keeps an exact quotient from rounding up on floating-point noise.
    return int(std::ceil(double(pixels) / usable(ratio) - 1e-9));
}
} // namespace

QSize toUnits(QSize pixels, double ratio)
{
    if (!pixels.isValid())
        return pixels;
    return {unitsFor(pixels.width(), ratio), unitsFor(pixels.height(), ratio)};
}

QPoint toUnits(QPointF pixels, double ratio)
{
    return {int(std::lround(pixels.x() / usable(ratio))), int(std::lround(pixels.y() / usable(ratio)))};
}

QPoint centredOn(QSize size, const QRect &screen)
{
    return {screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2};
}

// With a 1920x1080 screen at the origin and a 2000x1000 window, the window goes to (-40, 40), so
// the screen shows (40, -40, 1920x1080) of it.
QRect shownWhenCentred(QSize size, const QRect &screen)
{
    return {screen.topLeft() - centredOn(size, screen), screen.size()};
}

} // namespace ScreenPixels
