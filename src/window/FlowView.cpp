#include "window/FlowView.h"

#include <QPainter>

FlowView::FlowView(QWidget *window) : QWidget(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FlowView::setIncoming(QImage picture)
{
    m_incoming = std::move(picture);
    m_incoming.setDevicePixelRatio(devicePixelRatioF());
}

void FlowView::begin(QPixmap current, QPoint origin)
{
    m_current = std::move(current);
    m_origin = origin;
    m_begun = true;
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void FlowView::place(QPoint currentShift, QPoint incomingPos)
{
    m_shift = currentShift;
    m_incomingPos = incomingPos;
    // The window may have changed size meanwhile; the cover keeps covering it.
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    // One paint for both pictures: never a frame with one moved and the other not.
    update();
}

void FlowView::end()
{
    hide();
    m_begun = false;
    m_current = QPixmap();
    m_incoming = QImage();
}

void FlowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(m_origin + m_shift, m_current);
    painter.drawImage(m_incomingPos, m_incoming);
}
