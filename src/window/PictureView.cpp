#include "window/PictureView.h"

#include "base/ScreenPixels.h"
#include "window/WindowLog.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(320, 240);
}

double PictureView::pixelRatio() const
{
    return devicePixelRatioF();
}

QSize PictureView::unitsFor(QSize pixels) const
{
    return ScreenPixels::toUnits(pixels, pixelRatio());
}

void PictureView::setPicture(QImage picture)
{
    dropStaged();
    m_picture = std::move(picture);
    if (!m_picture.isNull()) {
        // Painted one picture pixel to one screen pixel, whatever the desktop's scale.
        m_picture.setDevicePixelRatio(pixelRatio());
        resize(unitsFor(m_picture.size()));
    }
    update();
}

void PictureView::setStagedPicture(StagedDecode staged)
{
    dropStaged();
    m_picture = QImage();
    const QSize size = staged.size();
    m_staged = std::move(staged);
    resize(unitsFor(size));
    update();
}

void PictureView::dropStaged()
{
    // A decode still running finishes on its own; its picture is not wanted any more.
    m_staged.reset();
    m_stagedToken.reset();
    m_part = QImage();
    m_partRect = QRect();
}

void PictureView::finishStaged() const
{
    if (!m_staged)
        return;
    if (!m_staged->wholeReady())
        qCDebug(windowLog) << "waiting for the whole picture";
    const QSize pixels = m_staged->size();
    m_picture = m_staged->takeWhole();
    if (m_picture.isNull())
        qCInfo(windowLog) << "a large picture did not decode whole; its part stays on black";
    if (m_picture.isNull() && !m_part.isNull()) {
        // Keep what did decode: the part at its place, black around it.
        QImage kept(pixels, QImage::Format_RGB32);
        kept.setDevicePixelRatio(m_part.devicePixelRatio());
        kept.fill(Qt::black);
        QPainter(&kept).drawImage(m_partRect.topLeft(), m_part);
        m_picture = std::move(kept);
    }
    m_picture.setDevicePixelRatio(pixelRatio());
    m_staged.reset();
    m_stagedToken.reset();
    m_part = QImage();
    m_partRect = QRect();
}

const QImage &PictureView::picture() const
{
    finishStaged();
    return m_picture;
}

void PictureView::paintScaled(const QImage &source)
{
    dropStaged();
    // Scaled to the screen pixels the control covers.
    const qreal ratio = pixelRatio();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels == source.size())
        m_picture = source;
    else
        m_picture = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_picture.setDevicePixelRatio(ratio);
    update();
}

void PictureView::drawLine(QPointF from, QPointF to, const QPen &pen)
{
    finishStaged();
    // A stroke may run where the picture does not reach: grow it, black, to the control.
    // The painter works in the control's units on the picture's own pixels.
    const QSize reach = (QSizeF(size()) * m_picture.devicePixelRatio()).toSize();
    if (m_picture.width() < reach.width() || m_picture.height() < reach.height()) {
        QImage larger(qMax(m_picture.width(), reach.width()), qMax(m_picture.height(), reach.height()),
                      QImage::Format_RGB32);
        larger.setDevicePixelRatio(m_picture.devicePixelRatio());
        larger.fill(Qt::black);
        QPainter(&larger).drawImage(0, 0, m_picture);
        m_picture = std::move(larger);
    }
    if (m_picture.format() != QImage::Format_RGB32 && m_picture.format() != QImage::Format_ARGB32_Premultiplied)
        m_picture.convertTo(QImage::Format_RGB32);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, pen.widthF() > 1);
    painter.setPen(pen);
    painter.drawLine(from, to);
    const int grow = int(pen.widthF()) + 2;
    update(QRectF(from, to).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow));
}

QRect PictureView::onScreen() const
{
    QRect area;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        area |= QRect(mapFromGlobal(g.topLeft()), g.size());
    }
    return area & rect();
}

bool PictureView::paintingToWindow(const QPainter &painter) const
{
    // A grab or render paints into a picture of its own, which gets everything.
    QBackingStore *store = window()->backingStore();
    return isVisible() && store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
}

void PictureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QRect area = event->rect();
    if (paintingToWindow(painter)) {
        area &= onScreen();
        if (area != event->rect()) {
            m_leftOffScreen = true;
            if (!m_watchingWindow && window() != this) {
                window()->installEventFilter(this);
                m_watchingWindow = true;
            }
        }
    }
    if (area.isEmpty())
        return;

    if (m_staged && !m_staged->wholeReady()) {
        const QRect wanted = area & rect();
        if (m_part.isNull()) {
            const qreal ratio = pixelRatio();
            const QRect pixels = QRectF(QPointF(wanted.topLeft()) * ratio, QSizeF(wanted.size()) * ratio)
                                     .toAlignedRect()
                                     .intersected(QRect(QPoint(), m_staged->size()));
            m_part = m_staged->decodePart(pixels);
            m_part.setDevicePixelRatio(ratio);
            m_partRect = m_part.isNull() ? QRect() : wanted;
            watchWholeDecode();
        }
        // Only the first paint is served from a part; later ones wait for the whole.
        if (m_part.isNull() || !m_partRect.contains(wanted))
            finishStaged();
    } else {
        finishStaged();
    }

    painter.setClipRect(area);
    // Black only where no opaque picture covers the area: a fill under it is a whole extra
    // pass over the window's drawing surface.
    const QImage &shown = m_staged ? m_part : m_picture;
    const QPoint shownAt = m_staged ? m_partRect.topLeft() : QPoint(0, 0);
    const QRegion covered =
        shown.hasAlphaChannel() ? QRegion() : QRegion(QRect(shownAt, shown.deviceIndependentSize().toSize()));
    for (const QRect &bare : QRegion(area) - covered)
        painter.fillRect(bare, Qt::black);
    if (m_staged)
        painter.drawImage(m_partRect.topLeft(), m_part);
    else
        painter.drawImage(0, 0, m_picture);
    if (painted)
        painted();
}

void PictureView::watchWholeDecode()
{
    if (!m_staged || m_stagedToken)
        return;
    m_stagedToken = std::make_shared<int>(0);
    // Told on the decoding thread, acted on in the window's thread, and only while this
    // picture is still the one shown.
    std::weak_ptr<int> token = m_stagedToken;
    m_staged->whenWholeDecoded([this, token] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [this, token] {
                    if (!token.lock())
                        return;
                    finishStaged();
                    update();
                },
                Qt::QueuedConnection);
    });
}

void PictureView::repaintRevealed()
{
    if (!m_leftOffScreen)
        return;
    m_leftOffScreen = false;
    update();
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (resized)
        resized();
}

void PictureView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    repaintRevealed();
}

bool PictureView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Move)
        repaintRevealed();
    return QWidget::eventFilter(watched, event);
}

bool PictureView::event(QEvent *event)
{
    return mouse.relay(event) || QWidget::event(event);
}
