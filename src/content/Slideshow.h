#pragma once
#include "content/PictureReadiness.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

class Clock;
class Navigator;
class SystemInfo;

// What the keys ask of the slideshow.
class SlideshowCommands {
public:
    virtual ~SlideshowCommands() = default;
    virtual void toggle() = 0;
    virtual void toggleAutoScroll() = 0;
    virtual int refreshMinutes() const = 0;
    virtual void setRefreshMinutes(int minutes) = 0;
};

// What the slideshow moves: the picture inside the window for auto-scroll, and the window
// itself, which a kiosk recentres at each step. The display surface answers.
class ScrollSurface {
public:
    virtual ~ScrollSurface() = default;
    virtual void centreWindow() = 0;
    // The picture's place inside the window, in pixels.
    virtual int pictureTop() const = 0;
    virtual int pictureHeight() const = 0;
    virtual int windowHeight() const = 0;
    virtual void setPictureTop(int top) = 0;
};

// The window's tick: the slideshow's steps, auto-scroll, the idle exit and the feed
// refresh. It alone owns the tick timer and its interval; the views tell it when they
// take the picture away and give it back, and it decides whether to pause or go on.
class Slideshow final : public QObject, public SlideshowCommands {
    Q_OBJECT
public:
    static constexpr int IdleInterval = 1000;
    static constexpr int SlideInterval = 15000;
    static constexpr int ScrollInterval = 5;

    Slideshow(Navigator &navigator, const PictureReadiness &picture, ScrollSurface &surface, SystemInfo &system,
              const Clock &clock);

    bool isRunning() const { return m_on; }
    bool autoScrolling() const { return m_autoScroll; }
    bool timerActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

    // The pace of a running slideshow, SlideInterval unless set (tests go faster).
    void setSlideInterval(int ms) { m_slideInterval = ms; }
    int slideInterval() const { return m_slideInterval; }
    // Auto-scroll's pace, one step each ScrollInterval unless set (tests go faster).
    void setScrollInterval(int ms) { m_scrollInterval = ms; }

    void setIdleExitSeconds(int seconds);
    // A kiosk keeps its window in the middle of the screen at each step.
    void setKiosk(bool kiosk) { m_kiosk = kiosk; }
    int refreshMinutes() const override { return m_refreshMinutes; }
    void setRefreshMinutes(int minutes) override { m_refreshMinutes = qint16(minutes); }

    // S: starts the slideshow, or stops it.
    void toggle() override;
    void stop();
    void resume();
    // Space: the picture crawls down and back, or stops crawling.
    void toggleAutoScroll() override;
    // A double-click ends auto-scroll; the tick then goes on at the slideshow's or the idle pace.
    void stopAutoScroll();

    // The views: the thumbnail, logo and hidden views pause a running slideshow, and the
    // normal view resumes it.
    void pictureSizeChanging(int nextView);
    void normalViewRestored();
    void hideToggled(bool hiding);
    void hidden();
    void unhidden();

    void tick();
    // Keyword content was fetched just now: the feed refresh counts its minutes from here.
    void contentRefreshed();

signals:
    // The slideshow has started or stopped (paused by a view or a hide included).
    void runningChanged(bool running);
    // The play sign over the picture shows (a slideshow was switched on) or goes.
    void playSignShown(bool shown);
    // The feed's refresh minutes have passed at a step: the feed is to be read again.
    void feedRefreshDue();
    // The idle exit's seconds have passed without a key or the mouse: the window slides
    // off and closes.
    void idleExitDue();

private:
    void setOn(bool on);
    // The tick's slideshow part, once the picture on show is ready.
    void slideshowStep();
    void scrollDown();
    void scrollUp();
    void nextScrolledSlide();
    void rest(int ms);
    bool resting() const;

    Navigator &m_navigator;
    const PictureReadiness &m_picture;
    ScrollSurface &m_surface;
    SystemInfo &m_system;
    const Clock &m_clock;
    QTimer m_timer;

    bool m_kiosk = false;
    bool m_on = false;
    int m_slideInterval = SlideInterval;
    int m_scrollInterval = ScrollInterval;
    bool m_autoScroll = false;
    bool m_scrollingUp = false;
    bool m_resumeAfterView = false;
    bool m_resumeAfterHide = false;
    qint32 m_idleCount = 0; // seconds of ticks since the last idle check
    qint16 m_idleExitSeconds = 0;
    qint16 m_refreshMinutes = 0;
    QDateTime m_lastRefresh;
    quint32 m_restUntil = 0;
    bool m_restSet = false;
};
