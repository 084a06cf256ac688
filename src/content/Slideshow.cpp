/*
 * Drives the viewer's timed work from one timer: the slideshow step, auto-scroll of a tall
 * picture, the feed refresh and the idle exit. The interval switches between the idle pace, the
 * slide interval and the scroll interval as the modes change. While auto-scroll is on and the
 * picture is ready, each tick scrolls; otherwise it counts idle seconds, steps the slideshow and
 * checks the idle exit. View changes and hiding stop the show and record whether it comes back.
 */
#include "content/Slideshow.h"

#include "base/Twips.h"
#include "content/Navigator.h"
#include "platform/Clock.h"
#include "sysinfo/SystemInfo.h"

namespace {
constexpr int ScrollStepTwips = 15;
constexpr int RestMs = 2000;
// Never refreshed: as long ago as a refresh can be.
constexpr qint64 NeverMinutes = 1440LL * 36500;
} // namespace

Slideshow::Slideshow(Navigator &navigator, const PictureReadiness &picture, ScrollSurface &surface, SystemInfo &system,
                     const Clock &clock)
    : m_navigator(navigator), m_picture(picture), m_surface(surface), m_system(system), m_clock(clock)
{
    m_timer.setInterval(IdleInterval);
    connect(&m_timer, &QTimer::timeout, this, &Slideshow::tick);
}

void Slideshow::setIdleExitSeconds(int seconds)
{
    // A positive limit starts the timer, as the idle exit is counted on its ticks; zero or less
    // leaves the timer as it is.
    m_idleExitSeconds = qint16(seconds);
    if (m_idleExitSeconds > 0 && !m_timer.isActive())
        m_timer.start();
}

void Slideshow::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    emit runningChanged(on);
}

void Slideshow::toggle()
{
    setOn(!m_on);
    if (!m_on) {
        m_timer.stop();
        m_timer.setInterval(IdleInterval);
        emit playSignShown(false);
    } else {
        m_timer.setInterval(m_slideInterval);
        m_timer.start();
        emit playSignShown(true);
    }
}

void Slideshow::stop()
{
    setOn(false);
    m_timer.stop();
}

void Slideshow::resume()
{
    setOn(true);
    m_timer.setInterval(m_slideInterval);
    m_timer.start();
}

void Slideshow::toggleAutoScroll()
{
    m_autoScroll = !m_autoScroll;
    // A picture whose top is at or below the window's top is put at 0; one already scrolled up
    // stays where it is.
    if (m_surface.pictureTop() >= 0)
        m_surface.setPictureTop(0);
    m_timer.setInterval(m_autoScroll ? m_scrollInterval : IdleInterval);
    if (m_autoScroll)
        m_timer.start();
    else
        m_timer.stop();
}

void Slideshow::stopAutoScroll()
{
    m_autoScroll = false;
    m_timer.setInterval(m_on ? m_slideInterval : IdleInterval);
    // The tick also counts toward the idle exit, so it keeps running when either needs it.
    if (m_on || m_idleExitSeconds > 0)
        m_timer.start();
    else
        m_timer.stop();
}

void Slideshow::pictureSizeChanging(int nextView)
{
    // With the show on, it resumes after the view change; with it off, the flag is cleared only
    // when the next view is 1, so an earlier setting survives other views.
    if (m_on)
        m_resumeAfterView = true;
    else if (nextView == 1)
        m_resumeAfterView = false;
    stop();
}

void Slideshow::normalViewRestored()
{
    if (m_resumeAfterView)
        resume();
}

void Slideshow::hideToggled(bool hiding)
{
    if (m_on)
        m_resumeAfterHide = true;
    else if (hiding)
        m_resumeAfterHide = false;
}

void Slideshow::hidden()
{
    if (m_timer.isActive())
        stop();
}

void Slideshow::unhidden()
{
    // Without a recorded resume the show is set off, which announces runningChanged only if it was
    // still on.
    if (m_resumeAfterHide)
        resume();
    else
        setOn(false);
}

void Slideshow::tick()
{
    if (m_autoScroll && m_picture.pictureReady()) {
        if (resting())
            return;
        if (m_scrollingUp)
            scrollUp();
        else
            scrollDown();
        return;
    }
    // The count is in seconds, so the idle time is the same with the slideshow's longer steps.
    m_idleCount += qMax(1, m_timer.interval() / 1000);
    const qint32 idle = m_system.idleSeconds();
    // The slideshow waits for the picture on show; the idle exit does not, or a picture that
    // never arrives (a feed that does not answer) would keep the window open for good.
    if (m_picture.pictureReady())
        slideshowStep();
    // Once the count reaches the limit, recent input starts it over; otherwise a non-zero limit
    // makes the exit due, and a limit of 0 never fires here.
    if (m_idleCount < m_idleExitSeconds)
        return;
    if (idle < m_idleExitSeconds)
        m_idleCount = 0;
    else if (m_idleExitSeconds != 0)
        emit idleExitDue();
}

void Slideshow::slideshowStep()
{
    if (m_on) {
        emit playSignShown(false);
        m_timer.setInterval(m_slideInterval);
        // At the last entry showFirst is used, so the show wraps to the start.
        if (m_navigator.currentIndex() < m_navigator.list().lastIndex)
            m_navigator.showNext();
        else
            m_navigator.showFirst();
        const QDateTime now = m_clock.now();
        // An invalid last refresh counts as NeverMinutes, so any positive period refreshes on the
        // first step; period 10 with 12 minutes passed also fires.
        const qint64 minutes = m_lastRefresh.isValid() ? m_lastRefresh.secsTo(now) / 60 : NeverMinutes;
        if (m_refreshMinutes != 0 && m_refreshMinutes < minutes) {
            m_lastRefresh = now;
            emit feedRefreshDue();
        }
        if (m_kiosk)
            m_surface.centreWindow();
    } else if (m_timer.interval() != IdleInterval) {
        m_timer.setInterval(IdleInterval);
    }
}

void Slideshow::rest(int ms)
{
    m_restUntil = m_clock.tickCount() + quint32(ms);
    m_restSet = true;
}

bool Slideshow::resting() const
{
    // The tick count wraps at 32 bits; the signed difference stays right across the wrap.
    return m_restSet && qint32(m_restUntil - m_clock.tickCount()) > 0;
}

void Slideshow::scrollDown()
{
    // At least one pixel per tick, however few pixels 15 twips make on this display.
    const int step = qMax(1, Twips::toPixelsY(ScrollStepTwips));
    // Scrolls while the picture's bottom is below the window's; once it is not, the direction
    // turns and scrolling rests 2 seconds.
    if (m_surface.pictureTop() + m_surface.pictureHeight() > m_surface.windowHeight()) {
        m_surface.setPictureTop(m_surface.pictureTop() - step);
        return;
    }
    m_scrollingUp = true;
    rest(RestMs);
}

void Slideshow::scrollUp()
{
    const int step = qMax(1, Twips::toPixelsY(ScrollStepTwips));
    if (m_surface.pictureTop() < 0) {
        // Capped at 0, so the picture's top ends level with the window's.
        m_surface.setPictureTop(qMin(0, m_surface.pictureTop() + step));
        return;
    }
    m_scrollingUp = false;
    rest(RestMs);
    // With the show on, the next entry is shown at once and its scrolling waits out the rest.
    if (m_on)
        nextScrolledSlide();
}

void Slideshow::nextScrolledSlide()
{
    emit playSignShown(false);
    // Restarting the timer gives the new picture a full scroll interval before the next tick.
    m_timer.stop();
    m_navigator.showNextWrapping();
    m_timer.start();
}

void Slideshow::contentRefreshed()
{
    // A refresh made elsewhere restarts the count, so the timed refresh in slideshowStep waits a
    // full period from now.
    m_lastRefresh = m_clock.now();
}
