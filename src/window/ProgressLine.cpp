/*
 * Paints a bar along the parent's bottom edge, filled by m_fraction; each show call sets the
 * share, fits the bar to the parent's width and raises it over its siblings, and finish hides it.
 */
#include "window/ProgressLine.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int Thickness = 3;
constexpr double HalfwayBytes = 256 * 1024;
} // namespace

ProgressLine::ProgressLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ProgressLine::place()
{
    const QWidget *window = parentWidget();
    setGeometry(0, window->height() - Thickness, window->width(), Thickness);
    raise();
}

void ProgressLine::showBytes(qint64 bytes)
{
    // Grows as 1 - 2^(-bytes/HalfwayBytes): 256 KiB fills half, 512 KiB three quarters.
    m_fraction = 1.0 - std::exp(-double(bytes) / HalfwayBytes * std::log(2.0));
    place();
    show();
    update();
}

void ProgressLine::showFraction(double fraction)
{
    m_fraction = qBound(0.0, fraction, 1.0);
    place();
    show();
    update();
}

void ProgressLine::finish()
{
    m_fraction = 0;
    hide();
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 40, 40));
    p.fillRect(QRect(0, 0, int(width() * m_fraction), height()), QColor(80, 170, 255));
}
