#include "window/SurfaceWarmUp.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {
// Brings in the bytes [from, from + length) of the surface.
void bringIn(const uchar *from, qsizetype length, std::uintptr_t page)
{
    const std::uintptr_t start = std::uintptr_t(from) & ~(page - 1);
    // The kernel maps every page in one call instead of one fault each...
    madvise(reinterpret_cast<void *>(start), std::size_t(length) + (std::uintptr_t(from) - start), MADV_POPULATE_WRITE);
    // ...and reading each page once makes it present for this process, which on a virtual
    // machine still traps at a page's first touch. Only reads: the surface is Qt's.
    unsigned sum = 0;
    for (std::uintptr_t at = start; at < std::uintptr_t(from) + std::uintptr_t(length); at += page)
        sum += __atomic_load_n(reinterpret_cast<const uchar *>(std::max(at, std::uintptr_t(from))), __ATOMIC_RELAXED);
    (void)sum;
}

// Brings in the lines of 'area', each from its left to its right edge only: of a window
// larger than the screen the first paint fills only what the screen shows.
void bringInArea(const uchar *bits, qsizetype bytesPerLine, int bytesPerPixel, QRect area, int width)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (area.left() == 0 && area.width() == width) {
        bringIn(bits + area.top() * bytesPerLine, area.height() * bytesPerLine, page);
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
        bringIn(bits + y * bytesPerLine + area.left() * bytesPerPixel, qsizetype(area.width()) * bytesPerPixel, page);
}
} // namespace

SurfaceWarmUp::SurfaceWarmUp(QWidget &window, QSize size, QRect onScreen)
    : m_widget(&window), m_size(size)
{
    const QRect area = onScreen & QRect(QPoint(), size);
    if (!window.isWindow() || size.isEmpty() || area.isEmpty())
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
    const qsizetype bytesPerLine = surface->bytesPerLine();
    const int bytesPerPixel = surface->depth() / 8;
    // A surface of a size other than asked for (a scaled screen) is left alone.
    if (!bits || surface->size() != size || bytesPerPixel <= 0)
        return;
    m_window->installEventFilter(this);
    window.installEventFilter(this);
    m_bringingIn = std::async(std::launch::async, [bits, bytesPerLine, bytesPerPixel, area, width = size.width()] {
        bringInArea(bits, bytesPerLine, bytesPerPixel, area, width);
    });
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
