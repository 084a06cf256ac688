#include "window/SurfaceWarmUp.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {
void bringIn(const uchar *bits, qsizetype length)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = std::uintptr_t(bits) & ~(page - 1);
    // The kernel maps every page in one call instead of one fault each...
    madvise(reinterpret_cast<void *>(start), std::size_t(length) + (std::uintptr_t(bits) - start), MADV_POPULATE_WRITE);
    // ...and reading each page once makes it present for this process, which on a virtual
    // machine still traps at a page's first touch. Only reads: the surface is Qt's.
    unsigned sum = 0;
    for (qsizetype at = 0; at < length; at += qsizetype(page))
        sum += __atomic_load_n(bits + at, __ATOMIC_RELAXED);
    (void)sum;
}
} // namespace

SurfaceWarmUp::SurfaceWarmUp(QWidget &window, QSize size)
    : m_widget(&window), m_size(size)
{
    if (!window.isWindow() || size.isEmpty())
        return;
    window.winId(); // the native window and its surface
    QBackingStore *store = window.backingStore();
    m_window = window.windowHandle();
    if (!store || !m_window)
        return;
    store->resize(size);
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *surface = static_cast<const QImage *>(device);
    const uchar *bits = surface->constBits();
    const qsizetype length = surface->sizeInBytes();
    if (!bits || length <= 0)
        return;
    m_window->installEventFilter(this);
    window.installEventFilter(this);
    m_bringingIn = std::async(std::launch::async, [bits, length] { bringIn(bits, length); });
    m_started = true;
}

SurfaceWarmUp::~SurfaceWarmUp()
{
    wait();
}

void SurfaceWarmUp::wait()
{
    if (m_bringingIn.valid())
        m_bringingIn.wait();
    m_bringingIn = {};
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_widget)
        m_widget->removeEventFilter(this);
    m_window = nullptr;
    m_widget = nullptr;
}

bool SurfaceWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::PlatformSurface:
        if (watched == m_window)
            wait();
        break;
    case QEvent::Resize:
        // A shown window of another size may have its surface replaced by a repaint. (The
        // resize a window is given before it shows changes nothing yet.)
        if (watched == m_widget && m_widget->isVisible() && static_cast<QResizeEvent *>(event)->size() != m_size)
            wait();
        break;
    default:
        break;
    }
    return false;
}
