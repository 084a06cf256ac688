#include "base/StagedDecode.h"

#include "base/BaseLog.h"
#include "base/JpegDecoder.h"
#include "base/PictureDecoder.h"
#include "base/PictureMemory.h"
#include "base/PlainPngRows.h"

#include <QColorSpace>
#include <QImageReader>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

struct StagedDecode::Ending {
    std::mutex lock;
    bool ended = false;
    std::function<void()> told;

    // Hands the whole picture over, then tells whoever asked to hear of it.
    void finish(std::promise<QImage> &promise, QImage whole)
    {
        promise.set_value(std::move(whole));
        std::function<void()> then;
        {
            std::lock_guard guard(lock);
            ended = true;
            then = std::move(told);
        }
        if (then)
            then();
    }
};

// The picture a top-down decode writes into, shared with the parts shown from it. The
// decoder writes through 'bits' only, so the picture is never copied on its way.
struct StagedDecode::Rows {
    std::mutex lock;
    std::condition_variable advanced;
    QImage picture;
    uchar *bits = nullptr;
    int done = 0;
    bool ended = false;
};

namespace {
// The part 'rect' of the canvas as a picture of its own that shares the canvas's memory and
// keeps the canvas alive.
QImage canvasView(const std::shared_ptr<QImage> &canvas, uchar *bits, const QRect &rect)
{
    const qsizetype bytesPerLine = canvas->bytesPerLine();
    return QImage(bits + rect.top() * bytesPerLine + rect.left() * (canvas->depth() / 8), rect.width(), rect.height(),
                  bytesPerLine, canvas->format(), [](void *kept) { delete static_cast<std::shared_ptr<QImage> *>(kept); },
                  new std::shared_ptr<QImage>(canvas));
}

} // namespace

std::optional<StagedDecode> StagedDecode::startRows(const QString &path, QSize largerThan)
{
    // A PNG qualifies when its pixels are all that the usual road makes of it: 8-bit RGB, not
    // interlaced, and before the pixels nothing but the resolution (no palette, transparency,
    // colour space, gamma, offset or text), so the picture needs no flattening or conversion.
    QSize size;
    {
        PlainPngRows header(path);
        if (!header.readHeader())
            return std::nullopt;
        size = header.size();
    }
    if (qint64(size.width()) * size.height() <= qint64(largerThan.width()) * largerThan.height())
        return std::nullopt;
    if (qint64(size.width()) * size.height() * 4 > qint64(PictureDecoder::AllocationLimitMb) * 1024 * 1024)
        return std::nullopt;

    auto promise = std::make_shared<std::promise<QImage>>();
    StagedDecode staged;
    staged.m_path = path;
    staged.m_size = size;
    staged.m_whole = promise->get_future().share();
    staged.m_ending = std::make_shared<Ending>();
    staged.m_rows = std::make_shared<Rows>();
    QThreadPool::globalInstance()->start([path, size, promise, ending = staged.m_ending, rows = staged.m_rows] {
        const auto advance = [&rows = *rows](int done) {
            {
                std::lock_guard guard(rows.lock);
                rows.done = done;
            }
            rows.advanced.notify_all();
        };
        PlainPngRows decode(path);
        bool decoded = false;
        if (decode.readHeader() && decode.size() == size) {
            QImage picture = PictureMemory::blankPicture(size, QImage::Format_RGB32);
            if (!picture.isNull()) {
                if (decode.xPerMetre() > 0 && decode.yPerMetre() > 0) {
                    picture.setDotsPerMeterX(int(decode.xPerMetre()));
                    picture.setDotsPerMeterY(int(decode.yPerMetre()));
                }
                uchar *bits = picture.bits();
                const qsizetype bytesPerLine = picture.bytesPerLine();
                {
                    std::lock_guard guard(rows->lock);
                    rows->picture = std::move(picture);
                    rows->bits = bits;
                }
                decoded = decode.readRows(bits, bytesPerLine, advance);
            }
        }
        const bool trailingText = decoded && decode.trailingText();

        QImage whole;
        {
            std::lock_guard guard(rows->lock);
            if (decoded)
                whole = rows->picture;
        }
        // Anything the rows cannot give (a broken file, text after the pixels) comes the
        // usual way, so the whole picture is what the usual road makes of the file.
        if (!decoded || trailingText) {
            if (!decoded)
                qCInfo(baseLog).noquote() << "cannot decode" << path << "top down; decoding it whole";
            if (!PictureDecoder::loadOverBackground(path, 0xFFFFFFu, whole))
                whole = QImage();
        }
        {
            std::lock_guard guard(rows->lock);
            rows->ended = true;
        }
        rows->advanced.notify_all();
        ending->finish(*promise, std::move(whole));
    });
    return staged;
}

std::optional<StagedDecode> StagedDecode::start(const QString &path, QSize largerThan, QRect firstPart)
{
    if (!PictureDecoder::isPlainFile(path))
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.format() == "png")
        return startRows(path, largerThan);
    if (reader.format() != "jpeg" || !reader.supportsOption(QImageIOHandler::ClipRect))
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() <= qint64(largerThan.width()) * largerThan.height())
        return std::nullopt;
    // A turned picture's parts are not where the screen shows them.
    if (reader.transformation() != QImageIOHandler::TransformationNone)
        return std::nullopt;
    // Within the usual decoder's allocation limit, or the usual road refuses it quietly.
    if (qint64(size.width()) * size.height() * 4 > qint64(PictureDecoder::AllocationLimitMb) * 1024 * 1024)
        return std::nullopt;

    auto canvas = std::make_shared<QImage>(PictureMemory::blankPicture(size, reader.imageFormat()));
    if (canvas->isNull())
        return std::nullopt;
    uchar *const bits = canvas->bits();

    auto promise = std::make_shared<std::promise<QImage>>();
    StagedDecode staged;
    staged.m_path = path;
    staged.m_size = size;
    staged.m_whole = promise->get_future().share();
    staged.m_ending = std::make_shared<Ending>();
    staged.m_canvas = canvas;
    staged.m_canvasBits = bits;
    firstPart &= QRect(QPoint(0, 0), size);
    std::shared_ptr<std::promise<bool>> partPromise;
    if (!firstPart.isEmpty()) {
        partPromise = std::make_shared<std::promise<bool>>();
        staged.m_firstPart = firstPart;
        staged.m_firstPartDecoded = partPromise->get_future().share();
    }
    // The global pool is waited for when the application ends, so no decode outlives it.
    QThreadPool::globalInstance()->start([path, promise, ending = staged.m_ending, canvas, bits, firstPart,
                                          partPromise]() mutable {
        if (partPromise)
            partPromise->set_value(!decodeCanvasPart(path, canvas, bits, firstPart).isNull());
        // Written through an image of its own over the canvas, which takes what the decoder
        // tells of the picture afterwards.
        QImage target(bits, canvas->width(), canvas->height(), canvas->bytesPerLine(), canvas->format());
        QImage whole;
        if (PictureDecoder::decodeInto(path, target)) {
            if (target.constBits() == bits) {
                canvas->setDotsPerMeterX(target.dotsPerMeterX());
                canvas->setDotsPerMeterY(target.dotsPerMeterY());
                canvas->setOffset(target.offset());
                canvas->setColorSpace(target.colorSpace());
                for (const QString &key : target.textKeys())
                    canvas->setText(key, target.text(key));
                whole = *canvas;
            } else {
                whole = target;
            }
        }
        canvas.reset();
        ending->finish(*promise, std::move(whole));
    });
    return staged;
}

QImage StagedDecode::decodePart(const QRect &rect) const
{
    const QRect wanted = rect & QRect(QPoint(0, 0), m_size);
    if (wanted.isEmpty())
        return {};
    if (m_rows) {
        // Shown from the whole picture itself once its rows are in: no copy. The part keeps
        // the picture alive while it is shown.
        std::unique_lock guard(m_rows->lock);
        m_rows->advanced.wait(guard, [&] { return m_rows->ended || m_rows->done > wanted.bottom(); });
        if (m_rows->done <= wanted.bottom() || !m_rows->bits)
            return {};
        const qsizetype bytesPerLine = m_rows->picture.bytesPerLine();
        return QImage(
            m_rows->bits + wanted.top() * bytesPerLine + wanted.left() * 4, wanted.width(), wanted.height(),
            bytesPerLine, QImage::Format_RGB32,
            [](void *kept) { delete static_cast<std::shared_ptr<Rows> *>(kept); }, new std::shared_ptr<Rows>(m_rows));
    }
    // The part decoded ahead serves any part inside it.
    if (m_firstPartDecoded.valid() && m_firstPart.contains(wanted) && m_firstPartDecoded.get())
        return canvasView(m_canvas, m_canvasBits, wanted);
    return decodeCanvasPart(m_path, m_canvas, m_canvasBits, wanted);
}

QImage StagedDecode::decodeCanvasPart(const QString &path, const std::shared_ptr<QImage> &canvas, uchar *bits,
                                      const QRect &rect)
{
    // Decoded into its place in the whole picture's memory, which the part keeps.
    QImage part = canvasView(canvas, bits, rect);
    // A plain file skips the rows above the part without decoding their pixels.
    if (JpegDecoder::decodePlainPart(path, rect, part) == JpegDecoder::Result::Decoded)
        return part;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(PictureDecoder::AllocationLimitMb);
    reader.setClipRect(rect);
    if (!reader.read(&part) || part.size() != rect.size()) {
        qCInfo(baseLog).noquote() << "cannot decode a part of" << path << "-" << reader.errorString();
        return {};
    }
    return part;
}

bool StagedDecode::wholeReady() const
{
    return m_whole.valid() && m_whole.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void StagedDecode::whenWholeDecoded(std::function<void()> ended)
{
    if (!m_ending)
        return;
    {
        std::lock_guard guard(m_ending->lock);
        if (!m_ending->ended) {
            m_ending->told = std::move(ended);
            return;
        }
    }
    if (ended)
        ended();
}

QImage StagedDecode::takeWhole()
{
    return m_whole.valid() ? m_whole.get() : QImage();
}
