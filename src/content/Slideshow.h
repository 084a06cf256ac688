#pragma once
#include <QObject>
#include <QDeadlineTimer>
#include <QTimer>

struct MirrorState;

// What the one-second timer asks of the window.
class SlideshowHost {
public:
    virtual ~SlideshowHost() = default;
    virtual void Forward_Click() = 0;
    virtual void Back_Click() = 0;
    virtual void RefreshFeed() = 0;
    virtual void CenterForm() = 0;
    virtual void AnimateExit(bool animate) = 0;
    virtual qint32 GetIdleSeconds() = 0;
    virtual void showPlaySlide(bool shown) = 0;
    virtual void GetPictureURL(const QString &source) = 0;
    virtual void FitWindow() = 0;
    // The picture's place inside the window, in pixels, for auto-scroll.
    virtual int pictureTop() const = 0;
    virtual int pictureHeight() const = 0;
    virtual int windowHeight() const = 0;
    virtual void setPictureTop(int top) = 0;
};

// Timer1: the slideshow's steps, the idle exit and the feed refresh.
class Slideshow : public QObject {
public:
    static constexpr int IdleInterval = 1000;
    static constexpr int SlideInterval = 15000;

    Slideshow(MirrorState &state, SlideshowHost &host);

    QTimer &timer1() { return m_timer1; }
    bool running() const;
    void StartSlideShow();
    // Stops the steps and the timer, as the views do.
    void stop();
    // Runs again at the slideshow's pace.
    void resume();
    void tick();
    // One auto-scroll step: the picture crawls up until its bottom shows, rests, crawls back.
    void ScrollPageDown();
    void ScrollPageUp();
    void NextSlide();
    // A rest that lets the window go on answering; ticks do nothing until it is over.
    void Pause(int lMilliseconds);

private:
    MirrorState &m_state;
    SlideshowHost &m_host;
    QTimer m_timer1;
    QDeadlineTimer m_rest;
};
