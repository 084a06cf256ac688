#include "window/PictureView.h"

#include <QPaintEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(320, 240);
}

void PictureView::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    if (!m_picture.isNull())
        resize(m_picture.size());
    update();
}

void PictureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(0, 0, m_picture);
}
