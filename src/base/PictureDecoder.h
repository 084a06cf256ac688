#pragma once
#include <QImage>
#include <QString>

// Turns picture files into images at their own size, turned by their EXIF orientation.
namespace PictureDecoder {

// Large enough for big photographs, small enough to refuse decompression bombs.
inline constexpr int AllocationLimitMb = 1024;

// Only plain files are ever opened for decoding: opening a named pipe waits for a writer for
// ever, and a device never ends.
bool isPlainFile(const QString &path);

// The size of the picture in the file as its header tells it (before any turn); invalid
// when it tells none. A plain JPEG's is read without Qt's plugins.
QSize headerSize(const QString &path);

// The usual road: bitmap, JPEG, GIF (first frame), icons and the other formats Qt reads.
// 'into' is replaced only on success.
bool loadStandard(const QString &path, QImage &into);
// Decodes into 'target' itself when it has the picture's size and format (the JPEG and PNG
// decoders write into such an image) and replaces it otherwise. A failed decode may leave
// part of the picture written.
bool decodeInto(const QString &path, QImage &target);
// Transparent parts are flattened over the background colour, whatever the file's format.
bool loadOverBackground(const QString &path, QRgb background, QImage &into);
// Flattens an image's transparency over a colour in place, leaving an opaque image.
void flattenOver(QImage &image, QRgb background);

} // namespace PictureDecoder
