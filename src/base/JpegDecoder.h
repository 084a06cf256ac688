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

// Decodes only the part 'rect' of a plain JPEG into 'into', which has the part's size and
// the format the whole picture decodes to (32-bit RGB, or 8-bit grey for a grey file). The
// rows above the part are skipped and the columns beside it are left out, which is much
// quicker than a whole decode for a part in the middle of a large picture; the pixels are
// those of the whole picture. 'into' is written only where the result is Decoded.
Result decodePlainPart(const QString &path, const QRect &rect, QImage &into);

} // namespace JpegDecoder
