#include "web/KorvaPix.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "web/NetModule.h"
#include "web/WebFetch.h"
#include "base/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// The fallback copies are for small pictures such as flags; they must not hold memory.
constexpr int MaxLastGoodEntries = 16;
constexpr qsizetype MaxLastGoodBytes = 1024 * 1024;
} // namespace

KorvaPix::KorvaPix(QObject *parent)
    : QObject(parent), m_ownClock(std::make_unique<SystemClock>()), m_clock(*m_ownClock)
{
}

KorvaPix::KorvaPix(const Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

QObject &KorvaPix::network()
{
    // Made at the first download: most windows never download, and making one costs time
    // at every start.
    if (!m_network) {
        // Without the network module a plain object stands in, and every fetch fails.
        const NetModule::Api *net = NetModule::api();
        m_network.reset(net ? net->createManager() : new QObject);
    }
    return *m_network;
}

KorvaPix::~KorvaPix()
{
    cancelDownload();
}

void KorvaPix::setTimeouts(int idleMs, int totalMs)
{
    m_options = m_options.withTimeouts(idleMs, totalMs);
}

quint32 KorvaPix::ticks() const
{
    // 0 means "idle", so a start at tick 0 is counted as tick 1.
    return qMax<quint32>(1, m_clock.tickCount());
}

void KorvaPix::startDownload(const QString &address, bool lastCopyOnFailure)
{
    if (address.isEmpty())
        return;
    if (m_fetch)
        cancelDownload();
    m_duration = 0;
    m_startTick = ticks();
    m_address = address;
    m_lastCopyOnFailure = lastCopyOnFailure;
    m_fetch = new WebFetch(network(), address, m_options, nullptr, this);
    WebFetch *fetch = m_fetch;
    connect(fetch, &WebFetch::progress, this, [this, fetch](qint64 received) {
        if (fetch != m_fetch)
            return;
        // The bytes stay with the download until it ends; copying them at every step
        // would cost time in the square of the picture's size.
        m_byteCount = qint32(received);
        emit downloadProgress(m_byteCount);
    });
    connect(fetch, &WebFetch::finished, this, &KorvaPix::onFinished);
    fetch->start();
}

void KorvaPix::cancelDownload()
{
    if (!m_fetch)
        return;
    WebFetch *fetch = m_fetch;
    m_fetch = nullptr;
    fetch->cancel();
    fetch->deleteLater();
}

void KorvaPix::onFinished()
{
    WebFetch *fetch = qobject_cast<WebFetch *>(sender());
    if (!fetch || fetch != m_fetch)
        return;
    m_fetch = nullptr;
    fetch->deleteLater();
    m_duration = ticks() - m_startTick;
    m_startTick = 0;
    const WebResult result = fetch->result();
    if (result.ok()) {
        if (m_lastCopyOnFailure)
            remember(m_address, fetch->body());
        complete(fetch->body());
        return;
    }
    if (m_lastCopyOnFailure && m_lastGood.contains(m_address)) {
        complete(m_lastGood.value(m_address));
        return;
    }
    m_byteCount = 0;
    emit downloadFailed(result.number, result.description);
}

void KorvaPix::complete(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_byteCount = qint32(bytes.size());
    emit downloadComplete(m_byteCount);
}

void KorvaPix::remember(const QString &address, const QByteArray &bytes)
{
    if (bytes.size() > MaxLastGoodBytes)
        return;
    if (!m_lastGood.contains(address) && m_lastGood.size() >= MaxLastGoodEntries)
        m_lastGood.erase(m_lastGood.begin());
    m_lastGood.insert(address, bytes);
}

QByteArray KorvaPix::bytes() const
{
    if (m_fetch && m_fetch->received() > 0)
        return m_fetch->body();
    return m_bytes;
}

bool KorvaPix::saveAs(const QString &fileName) const
{
    if (m_byteCount == 0 || fileName.isEmpty())
        return false;
    return AtomicFile::write(fileName, bytes()) == 0;
}

QImage KorvaPix::decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImageReader::setAllocationLimit(PictureDecoder::AllocationLimitMb);
    return reader.read();
}
