#include "base/StagedDecode.h"

#include "base/BaseLog.h"
#include "base/PictureDecoder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <mutex>

struct StagedDecode::Ending {
    std::mutex lock;
    bool ended = false;
    std::function<void()> told;
};

std::optional<StagedDecode> StagedDecode::start(const QString &path, QSize largerThan)
{
    // Pipes and devices are refused by the usual road; opening one here would wait for ever.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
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

    auto promise = std::make_shared<std::promise<QImage>>();
    StagedDecode staged;
    staged.m_path = path;
    staged.m_size = size;
    staged.m_whole = promise->get_future().share();
    staged.m_ending = std::make_shared<Ending>();
    // The global pool is waited for when the application ends, so no decode outlives it.
    QThreadPool::globalInstance()->start([path, promise, ending = staged.m_ending] {
        QImage whole;
        if (!PictureDecoder::loadStandard(path, whole))
            whole = QImage();
        promise->set_value(std::move(whole));
        std::function<void()> told;
        {
            std::lock_guard guard(ending->lock);
            ending->ended = true;
            told = std::move(ending->told);
        }
        if (told)
            told();
    });
    return staged;
}

QImage StagedDecode::decodePart(const QRect &rect) const
{
    const QRect wanted = rect & QRect(QPoint(0, 0), m_size);
    if (wanted.isEmpty())
        return {};
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(PictureDecoder::AllocationLimitMb);
    reader.setClipRect(wanted);
    QImage part;
    if (!reader.read(&part) || part.size() != wanted.size()) {
        qCInfo(baseLog).noquote() << "cannot decode a part of" << m_path << "-" << reader.errorString();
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
