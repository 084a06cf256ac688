#pragma once
#include <QImage>

// Memory for decoded pictures. A fresh picture of a screen's size or more is filled a
// 4 KB page at a time on first touch, and on a virtual machine those first touches cost
// more than the decode itself; such pictures get memory the kernel may back with 2 MB
// pages. Smaller pictures, or a system without such pages, get what QImage gives.
namespace PictureMemory {

// A picture of that size and format with uninitialised pixels, or a null image when it
// cannot be had (as QImage's own constructor).
QImage blankPicture(QSize size, QImage::Format format);

} // namespace PictureMemory
