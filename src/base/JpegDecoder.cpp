#include "base/JpegDecoder.h"

#include "base/PictureMemory.h"

#include <QFile>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace JpegDecoder {

namespace {
struct ErrorExit : jpeg_error_mgr {
    std::jmp_buf jump;
};

void leave(j_common_ptr info)
{
    std::longjmp(static_cast<ErrorExit *>(info->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

// The largest block of a JPEG, in pixels (16 for colour halved both ways).
constexpr int Margin = 16;

// One decompression of a file, its header read and its markers looked at.
struct Reading {
    jpeg_decompress_struct info{};
    ErrorExit errors{};
    std::FILE *file = nullptr;
    bool created = false;

    ~Reading()
    {
        if (created)
            jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
    }
};

// Reads the header; true when the file is a plain JPEG. Each step that calls libjpeg sets
// its own jump point, as libjpeg leaves through it on a broken file, and keeps no C++ object
// of its own that a jump would skip.
bool readPlainHeader(Reading &r)
{
    if (setjmp(r.errors.jump))
        return false;
    jpeg_save_markers(&r.info, JPEG_COM, 0xFFFF);
    for (int app = 1; app <= 15; ++app)
        jpeg_save_markers(&r.info, JPEG_APP0 + app, 0xFFFF);
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Everything but the JFIF header (which is not kept) is something the usual decoder
    // reads more into (orientation, colour profile, comments as text, Adobe colour
    // transforms), or might.
    if (r.info.marker_list)
        return false;
    const bool grey = r.info.num_components == 1 && r.info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = r.info.num_components == 3 && r.info.jpeg_color_space == JCS_YCbCr;
    return (grey || colour) && r.info.image_width > 0 && r.info.image_height > 0;
}

// Decodes the rows into 'bits', straight into the picture's own memory: blue, green, red and
// an opaque fourth byte are a 32-bit RGB pixel on a little-endian machine.
bool readRows(Reading &r, uchar *bits, qsizetype bytesPerLine, QSize size)
{
    if (setjmp(r.errors.jump))
        return false;
    r.info.out_color_space = r.info.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_start_decompress(&r.info);
    if (int(r.info.output_width) != size.width() || int(r.info.output_height) != size.height())
        return false;
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW row = bits + qsizetype(r.info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&r.info, &row, 1);
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

// Decodes the rows of 'rect' into 'into' through one row of 'row', which holds a whole row.
bool readPart(Reading &r, const QRect &rect, QImage &into, std::vector<uchar> &row)
{
    if (setjmp(r.errors.jump))
        return false;
    const int bytesPerPixel = r.info.num_components == 1 ? 1 : 4;
    r.info.out_color_space = r.info.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_start_decompress(&r.info);
    // Smoothed colour at a part's edge is made from the pixels beyond it: the part is decoded
    // with a margin of a block on every side, so its own pixels are the whole picture's.
    const QRect widened =
        rect.adjusted(-Margin, -Margin, Margin, Margin) & QRect(0, 0, int(r.info.output_width), int(r.info.output_height));
    JDIMENSION left = JDIMENSION(widened.left());
    JDIMENSION width = JDIMENSION(widened.width());
    // Widened again to whole blocks: 'left' may move left and 'width' grow.
    jpeg_crop_scanline(&r.info, &left, &width);
    if (left > JDIMENSION(rect.left()) || left + width < JDIMENSION(rect.right() + 1)
        || row.size() < std::size_t(width) * bytesPerPixel)
        return false;
    const auto top = JDIMENSION(widened.top());
    if (top > 0 && jpeg_skip_scanlines(&r.info, top) != top)
        return false;
    const std::size_t skipped = std::size_t(JDIMENSION(rect.left()) - left) * bytesPerPixel;
    const std::size_t length = std::size_t(rect.width()) * bytesPerPixel;
    for (int y = widened.top(); y <= rect.bottom(); ++y) {
        JSAMPROW rowStart = row.data();
        if (jpeg_read_scanlines(&r.info, &rowStart, 1) != 1)
            return false;
        if (y >= rect.top())
            std::memcpy(into.scanLine(y - rect.top()), row.data() + skipped, length);
    }
    // The rows below the part are never decoded.
    jpeg_abort_decompress(&r.info);
    return true;
}

bool open(Reading &r, const QString &path)
{
    r.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!r.file)
        return false;
    // Anything not starting as a JPEG does is left at once, and so is a JPEG that opens
    // with an EXIF or other application block or a comment (as camera pictures do), so the
    // usual decoder is not the second to read its header.
    unsigned char start[4] = {};
    if (std::fread(start, 1, 4, r.file) != 4 || start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF
        || (start[3] > JPEG_APP0 && start[3] <= JPEG_APP0 + 15) || start[3] == JPEG_COM
        || std::fseek(r.file, 0, SEEK_SET) != 0)
        return false;
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = leave;
    r.errors.emit_message = quiet;
    jpeg_create_decompress(&r.info);
    r.created = true;
    jpeg_stdio_src(&r.info, r.file);
    return true;
}
} // namespace

std::optional<QSize> plainSize(const QString &path)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return std::nullopt;
    Reading r;
    if (!open(r, path) || !readPlainHeader(r))
        return std::nullopt;
    return QSize(int(r.info.image_width), int(r.info.image_height));
}

Result decodePlain(const QString &path, QImage &into, int allocationLimitMb)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return Result::NotPlain;
    Reading r;
    if (!open(r, path) || !readPlainHeader(r))
        return Result::NotPlain;
    const QSize size(int(r.info.image_width), int(r.info.image_height));
    if (qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMb) * 1024 * 1024)
        return Result::Failed;
    QImage picture =
        PictureMemory::blankPicture(size, r.info.num_components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (picture.isNull() || !readRows(r, picture.bits(), picture.bytesPerLine(), size))
        return Result::Failed;
    // The resolution as the usual decoder reads it from the JFIF header.
    if (r.info.density_unit == 1) {
        picture.setDotsPerMeterX(int(100. * r.info.X_density / 2.54));
        picture.setDotsPerMeterY(int(100. * r.info.Y_density / 2.54));
    } else if (r.info.density_unit == 2) {
        picture.setDotsPerMeterX(int(100. * r.info.X_density));
        picture.setDotsPerMeterY(int(100. * r.info.Y_density));
    }
    into = std::move(picture);
    return Result::Decoded;
}

Result decodePlainPart(const QString &path, const QRect &rect, QImage &into)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return Result::NotPlain;
    Reading r;
    if (!open(r, path) || !readPlainHeader(r))
        return Result::NotPlain;
    const QImage::Format format = r.info.num_components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    const QRect picture(0, 0, int(r.info.image_width), int(r.info.image_height));
    if (rect.isEmpty() || !picture.contains(rect) || into.size() != rect.size() || into.format() != format)
        return Result::Failed;
    // Room for a whole row: the part's rows are widened to whole blocks.
    std::vector<uchar> row(std::size_t(picture.width()) * (format == QImage::Format_RGB32 ? 4 : 1));
    return readPart(r, rect, into, row) ? Result::Decoded : Result::Failed;
}

} // namespace JpegDecoder
