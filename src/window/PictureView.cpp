#include "window/PictureView.h"

#include <QPaintEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(320, 240);
}

void PictureView::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    if (!m_picture.isNull())
        resize(m_picture.size());
    update();
}

void PictureView::paintScaled(const QImage &source)
{
    if (size() == source.size())
        m_picture = source;
    else
        m_picture = source.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void PictureView::drawLine(QPointF from, QPointF to, const QPen &pen)
{
    // A stroke may run where the picture does not reach: grow it, black, to the control.
    if (m_picture.width() < width() || m_picture.height() < height()) {
        QImage larger(qMax(m_picture.width(), width()), qMax(m_picture.height(), height()), QImage::Format_RGB32);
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

void PictureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(0, 0, m_picture);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (resized)
        resized();
}

bool PictureView::event(QEvent *event)
{
    return mouse.relay(event) || QWidget::event(event);
}
