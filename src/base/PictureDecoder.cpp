#include "base/PictureDecoder.h"

#include "base/BaseLog.h"
#include "base/JpegDecoder.h"
#include "base/PictureMemory.h"

#include <QFileInfo>
#include <QImageReader>

namespace PictureDecoder {

bool isPlainFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

namespace {
// A reader as every decode here wants it; false for what is never opened.
bool prepare(const QString &path, QImageReader &reader)
{
    if (path.isEmpty())
        return false;
    if (!isPlainFile(path)) {
        qCInfo(baseLog).noquote() << "cannot decode" << path << "- not a plain file";
        return false;
    }
    reader.setFileName(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(AllocationLimitMb);
    return true;
}

bool decode(QImageReader &reader, const QString &path, QImage &image)
{
    if (reader.read(&image))
        return true;
    qCInfo(baseLog).noquote() << "cannot decode" << path << "-" << reader.errorString();
    return false;
}

bool read(const QString &path, QImage &into)
{
    QImageReader reader;
    if (!prepare(path, reader))
        return false;
    // Read into a fresh image and move it over, so a failed read leaves 'into' untouched.
    // A plain JPEG needs none of Qt's plugins; one that fails goes the usual road, which
    // tells why.
    QImage image;
    if (JpegDecoder::decodePlain(path, image, AllocationLimitMb) == JpegDecoder::Result::Decoded) {
        into = std::move(image);
        return true;
    }
    // JPEG and PNG decode into an image of the right size and format when given one, so a
    // large opaque one gets picture memory. See-through pictures are left to QImage: they are
    // converted in place later, which Qt does only in memory of its own.
    if (reader.format() == "jpeg" || reader.format() == "png") {
        const QSize size = reader.size();
        const QImage::Format format = reader.imageFormat();
        if (size.isValid() && qint64(size.width()) * size.height() * 4 <= qint64(AllocationLimitMb) * 1024 * 1024
            && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::IgnoresAlpha)
            image = PictureMemory::blankPicture(size, format);
    }
    if (!decode(reader, path, image))
        return false;
    into = std::move(image);
    return true;
}
} // namespace

QSize headerSize(const QString &path)
{
    if (const std::optional<QSize> plain = JpegDecoder::plainSize(path))
        return *plain;
    return QImageReader(path).size();
}

bool loadStandard(const QString &path, QImage &into)
{
    return read(path, into);
}

bool decodeInto(const QString &path, QImage &target)
{
    QImageReader reader;
    return prepare(path, reader) && decode(reader, path, target);
}

bool loadOverBackground(const QString &path, QRgb background, QImage &into)
{
    QImage image;
    if (!read(path, image))
        return false;
    flattenOver(image, background);
    into = std::move(image);
    return true;
}

void flattenOver(QImage &image, QRgb background)
{
    if (!image.hasAlphaChannel())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const uint br = qRed(background), bg = qGreen(background), bb = qBlue(background);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const uint rest = 255 - qAlpha(p);
            line[x] = qRgb(int(qRed(p) + (br * rest + 127) / 255), int(qGreen(p) + (bg * rest + 127) / 255),
                           int(qBlue(p) + (bb * rest + 127) / 255));
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace PictureDecoder
