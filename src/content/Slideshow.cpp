#include "content/Slideshow.h"

#include "app/MirrorState.h"
#include "base/Twips.h"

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
    if (m_state.autoScroll && m_state.pictureReady) {
        if (!m_rest.hasExpired())
            return;
        if (m_state.scrollingUp)
            ScrollPageUp();
        else
            ScrollPageDown();
        return;
    }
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

namespace {
constexpr int ScrollStepTwips = 15;
constexpr int RestMs = 2000;
} // namespace

void Slideshow::Pause(int lMilliseconds)
{
    m_rest.setRemainingTime(lMilliseconds);
}

void Slideshow::ScrollPageDown()
{
    const int step = qMax(1, Twips::toPixelsY(ScrollStepTwips));
    if (m_host.pictureTop() + m_host.pictureHeight() > m_host.windowHeight()) {
        m_host.setPictureTop(m_host.pictureTop() - step);
        return;
    }
    m_state.scrollingUp = true;
    m_state.autoScroll = true;
    Pause(RestMs);
}

void Slideshow::ScrollPageUp()
{
    const int step = qMax(1, Twips::toPixelsY(ScrollStepTwips));
    if (m_host.pictureTop() < 0) {
        m_host.setPictureTop(qMin(0, m_host.pictureTop() + step));
        return;
    }
    m_state.scrollingUp = false;
    m_state.autoScroll = true;
    Pause(RestMs);
    if (m_state.slideshowOn)
        NextSlide();
}

void Slideshow::NextSlide()
{
    ContentList &list = m_state.content;
    m_state.autoScroll = false;
    m_host.showPlaySlide(false);
    list.currentIndex = qint16(list.currentIndex + 1);
    m_timer1.stop();
    if (list.currentIndex > list.lastIndex)
        list.currentIndex = 0;
    m_host.GetPictureURL(list.current().source);
    m_host.FitWindow();
    m_timer1.start();
    m_state.autoScroll = true;
}
