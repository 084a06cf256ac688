#pragma once
#include <QImage>
#include <QString>

#include <optional>

// Plain JPEG files decoded with libjpeg directly: colour (YCbCr) or grey, with nothing in
// the file that the usual decoder would make more of (no EXIF block, colour profile,
// comment or Adobe colour transform). The result is exactly what the usual decoder gives,
// pixels, format and resolution, without loading Qt's picture plugins, which may not be
// loaded for the first time while the application object is being made; a start reads its
// picture then. Anything else is left to the usual decoder.
namespace JpegDecoder {

// The picture's size when the file is a plain JPEG; nothing otherwise.
std::optional<QSize> plainSize(const QString &path);

enum class Result { Decoded, NotPlain, Failed };
// Decodes a plain JPEG into 'into' (replaced only when Decoded), refusing pictures over
// the allocation limit in MB.
Result decodePlain(const QString &path, QImage &into, int allocationLimitMb);

} // namespace JpegDecoder
