#include "content/Slideshow.h"

#include "app/MirrorState.h"

#include <QDateTime>

Slideshow::Slideshow(MirrorState &state, SlideshowHost &host) : m_state(state), m_host(host)
{
    m_timer1.setInterval(IdleInterval);
    connect(&m_timer1, &QTimer::timeout, this, &Slideshow::tick);
}

bool Slideshow::running() const
{
    return m_state.slideshowOn;
}

void Slideshow::StartSlideShow()
{
    m_state.slideshowOn = !m_state.slideshowOn;
    if (!m_state.slideshowOn) {
        m_timer1.stop();
        m_timer1.setInterval(IdleInterval);
        m_host.showPlaySlide(false);
    } else {
        m_timer1.setInterval(SlideInterval);
        m_timer1.start();
        m_host.showPlaySlide(true);
    }
}

void Slideshow::stop()
{
    m_state.slideshowOn = false;
    m_timer1.stop();
}

void Slideshow::resume()
{
    m_state.slideshowOn = true;
    m_timer1.setInterval(SlideInterval);
    m_timer1.start();
}

void Slideshow::tick()
{
    ++m_state.idleTicks;
    const qint32 idle = m_host.GetIdleSeconds();
    if (!m_state.pictureReady)
        return;
    if (m_state.slideshowOn) {
        m_host.showPlaySlide(false);
        m_timer1.setInterval(SlideInterval);
        if (m_state.content.currentIndex < m_state.content.lastIndex) {
            m_host.Forward_Click();
        } else {
            m_state.content.currentIndex = 1;
            m_host.Back_Click();
        }
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 minutes = m_state.lastRefresh.isValid() ? m_state.lastRefresh.secsTo(now) / 60 : 1440 * 36500;
        if (m_state.refreshMinutes != 0 && m_state.refreshMinutes < minutes) {
            m_state.lastRefresh = now;
            m_host.RefreshFeed();
        }
        if (m_state.kioskMode)
            m_host.CenterForm();
    } else if (m_timer1.interval() != IdleInterval) {
        m_timer1.setInterval(IdleInterval);
    }
    if (m_state.idleTicks < m_state.idleExitSeconds)
        return;
    if (idle < m_state.idleExitSeconds)
        m_state.idleTicks = 0;
    else if (m_state.idleExitSeconds != 0)
        m_host.AnimateExit(true);
}
