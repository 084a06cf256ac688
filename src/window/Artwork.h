#pragma once
#include <QColor>
#include <QCursor>
#include <QImage>

// The window's own small pictures, drawn here so the program carries no images from
// elsewhere: the logo shown in the logo views, the hand, the coloured pencils and the
// sticker a window starts with.
namespace Artwork {
QImage logo();        // 48 x 48
QImage playSign();    // 24 x 24, shown while a slideshow waits for its first step
QImage sticker();     // 48 x 48, a note with a folded corner, transparent around it
QCursor hand();
// One pencil a colour, its body in that colour; the hot spot is the lead's tip.
QCursor pencil(const QColor &colour);
} // namespace Artwork
