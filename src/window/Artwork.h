#pragma once
#include <QColor>
#include <QCursor>
#include <QImage>

// The window's own small pictures, drawn here so the program carries no images from
// elsewhere: the logo shown in the logo views, the hand and the coloured pencils.
namespace Artwork {
QImage logo();        // 48 x 48
QImage playSign();    // 24 x 24, shown while a slideshow waits for its first step
QCursor hand();
QCursor pencil(const QColor &colour);
} // namespace Artwork
