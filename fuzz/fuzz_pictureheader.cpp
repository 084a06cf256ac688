// A picture file named on the command line, read the way a start reads it before the
// application exists: a plain JPEG's header through libjpeg directly, any other picture's
// size and turn through the usual reader; then the plain JPEG decoded straight into picture
// memory. A plain JPEG's size is the size the usual reader tells, and its decode is a
// picture of that size in the format the usual decoder gives. A plain PNG's rows, when they
// decode, are the pixels the usual road gives.
#include "FuzzInput.h"
#include "Fixture.h"
#include "base/JpegDecoder.h"
#include "base/PictureDecoder.h"
#include "base/PlainPngRows.h"

#include <QImageReader>
#include <QTemporaryDir>

namespace {
QString path;
// Small enough that a header claiming a vast picture costs no time; the program's own limit
// is larger, and is checked the same way.
constexpr int LimitMb = 16;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    static QTemporaryDir dir;
    path = dir.filePath(QStringLiteral("start.jpg"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fixture::write(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const std::optional<QSize> plain = JpegDecoder::plainSize(path);
    QImageReader reader(path);
    const QSize told = reader.size();
    reader.transformation();
    if (plain && (!plain->isValid() || (told.isValid() && *plain != told)))
        __builtin_trap(); // both roads read one header
    if (plain && PictureDecoder::headerSize(path) != *plain)
        __builtin_trap();

    QImage picture;
    const JpegDecoder::Result result = JpegDecoder::decodePlain(path, picture, LimitMb);
    if ((result == JpegDecoder::Result::NotPlain) != !plain)
        __builtin_trap(); // the decode takes exactly the files the header read took
    if (result == JpegDecoder::Result::Decoded) {
        if (picture.size() != *plain)
            __builtin_trap();
        if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_Grayscale8)
            __builtin_trap();
    } else if (!picture.isNull()) {
        __builtin_trap(); // a failed decode leaves the picture alone
    }

    PlainPngRows rows(path);
    if (!plain && told.isValid() && qint64(told.width()) * told.height() * 4 <= qint64(LimitMb) * 1024 * 1024
        && rows.readHeader() && rows.size() == told) {
        QImage decoded(told, QImage::Format_RGB32);
        int done = 0;
        if (rows.readRows(decoded.bits(), decoded.bytesPerLine(), [&done](int rowsDone) { done = rowsDone; })) {
            if (done != told.height())
                __builtin_trap();
            QImage usual;
            if (PictureDecoder::loadOverBackground(path, 0xFFFFFFu, usual)
                && usual.convertToFormat(QImage::Format_RGB32) != decoded)
                __builtin_trap(); // both roads decoded, to different pixels
        }
    }
    return 0;
}
