#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// A scaled desktop (a device pixel ratio above 1: QT_SCALE_FACTOR, Xft.dpi) measures
// windows in units of several screen pixels. A picture is shown one picture pixel to one
// screen pixel, and pixels on the command line are screen pixels: both are turned into the
// window's units here.
namespace ScreenPixels {

// The size in window units that shows every one of 'pixels' screen pixels (a pixel left
// over by an uneven ratio shows as a black edge rather than being cut off).
QSize toUnits(QSize pixels, double ratio);
// A place given in screen pixels, in window units.
QPoint toUnits(QPointF pixels, double ratio);
// Where a window of 'size' goes to be centred on 'screen'; off the screen's corner for a
// window larger than the screen.
QPoint centredOn(QSize size, const QRect &screen);
// The part of such a centred window the screen shows, in the window's own coordinates.
QRect shownWhenCentred(QSize size, const QRect &screen);

} // namespace ScreenPixels
