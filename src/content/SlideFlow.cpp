#include "content/SlideFlow.h"

#include "platform/Clock.h"

SlideFlow::SlideFlow(Navigator &navigator, FlowHost &host, const PictureReadiness &picture, const Clock &clock)
    : m_navigator(navigator), m_host(host), m_picture(picture), m_clock(clock)
{
    m_frames.setInterval(FrameInterval);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &SlideFlow::frame);
}

void SlideFlow::slide(Direction direction)
{
    if (m_running)
        return;
    m_running = true;
    m_moving = false;
    m_direction = direction;
    m_frames.start();
    const int incoming = m_navigator.parkForSlide(forward(direction));
    m_host.loadIncoming(m_navigator.list().at(incoming).source);
    // The trigger sees the index as it stands when the motion starts, parked or not.
    if (!m_navigator.triggerCommand().isEmpty())
        m_navigator.runTrigger();
}

void SlideFlow::frame()
{
    if (!m_running)
        return;
    const quint32 now = m_clock.tickCount();
    // The time spent waiting for the picture does not count as travel.
    if (!m_picture.pictureReady()) {
        m_lastFrame = now;
        return;
    }
    if (!m_moving) {
        // Sizes are read once the incoming picture is there: a web picture has none before.
        m_moving = true;
        m_travelled = 0;
        m_currentSize = m_host.currentPictureSize();
        m_incomingSize = m_host.incomingPictureSize();
    } else {
        // A stalled frame moves no further than one of the original steps at once.
        const qint64 elapsed = qBound(qint64(0), qint64(qint32(now - m_lastFrame)), qint64(StepMs));
        m_travelled += elapsed * StepPixels / StepMs;
    }
    m_lastFrame = now;
    place();
    if (!arrived())
        return;
    m_frames.stop();
    m_running = false;
    m_moving = false;
    m_navigator.finishSlide(forward(m_direction));
    m_host.finishFlow();
    emit finished();
}

void SlideFlow::place()
{
    const int d = int(m_travelled);
    switch (m_direction) {
    case FromRight:
        m_host.placeFlow(QPoint(-d, 0), QPoint(qMax(0, m_currentSize.width() - d), 0));
        break;
    case FromLeft:
        m_host.placeFlow(QPoint(d, 0), QPoint(qMin(0, d - m_incomingSize.width()), 0));
        break;
    case FromBelow:
        m_host.placeFlow(QPoint(0, -d), QPoint(0, qMax(0, m_currentSize.height() - d)));
        break;
    case FromAbove:
        m_host.placeFlow(QPoint(0, d), QPoint(0, qMin(0, d - m_incomingSize.height())));
        break;
    }
}

bool SlideFlow::arrived() const
{
    switch (m_direction) {
    case FromRight:
        return m_travelled >= m_currentSize.width();
    case FromLeft:
        return m_travelled >= m_incomingSize.width();
    case FromBelow:
        return m_travelled >= m_currentSize.height();
    case FromAbove:
        return m_travelled >= m_incomingSize.height();
    }
    return true;
}
