#pragma once
// Window geometry is kept in twips, 1/1440 inch, so sizes read the same at any screen
// density: at 96 DPI a pixel is 15 twips.
namespace Twips {
double perPixelX();
double perPixelY();
int fromPixelsX(double px);
int fromPixelsY(double px);
int toPixelsX(double twips);
int toPixelsY(double twips);
} // namespace Twips
