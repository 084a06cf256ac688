/*
 * Shows a picture, either stretched smoothly to the box or at its own size from the top-left, and
 * passes mouse events to the relay's handlers.
 */
#include "window/ImageBox.h"

#include <QPaintEvent>
#include <QPainter>

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hide();
}

bool ImageBox::event(QEvent *event)
{
    return mouse.relay(event) || QWidget::event(event);
}

void ImageBox::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    // While stretching, the box keeps the size given from outside; a null picture leaves the size
    // unchanged.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Opaque painting means Qt paints no background, so black is filled first.
    painter.fillRect(event->rect(), Qt::black);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    } else {
        painter.drawImage(0, 0, m_picture);
    }
}
