#pragma once
#include "content/Navigator.h"
#include "content/PictureReadiness.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

class Clock;

// What a slide transition asks of the window.
class FlowHost {
public:
    virtual ~FlowHost() = default;
    // Loads a source into the incoming picture; the picture's readiness tells when it is there.
    virtual void loadIncoming(const QString &source) = 0;
    // Pixel sizes of the picture box on show and of the incoming picture.
    virtual QSize currentPictureSize() const = 0;
    virtual QSize incomingPictureSize() const = 0;
    // Moves both pictures in one frame: the one on show by 'currentShift' from where it was,
    // the incoming one to 'incomingPos' in the window.
    virtual void placeFlow(QPoint currentShift, QPoint incomingPos) = 0;
    // The incoming picture becomes the one on show, at the top-left corner, and the window fits it.
    virtual void finishFlow() = 0;
};

// The motion of a slide transition: the incoming picture starts just beside the one on show
// and both travel 100 pixels per 100 ms until the incoming one reaches the window's corner.
// The frame timer runs at the display's pace and each frame moves by the time that passed,
// so the speed holds however the frames fall. Nothing moves while the incoming picture is
// not ready, and a second transition is ignored while one runs.
class SlideFlow final : public QObject, public SlideTransition {
    Q_OBJECT
public:
    static constexpr int FrameInterval = 16;
    static constexpr int StepPixels = 100;
    static constexpr int StepMs = 100;

    SlideFlow(Navigator &navigator, FlowHost &host, const PictureReadiness &picture, const Clock &clock);

    void slide(Direction direction) override;
    bool running() const override { return m_running; }
    Direction direction() const { return m_direction; }

    // One frame; the frame timer calls it, tests call it on a fake clock.
    void frame();

signals:
    void finished();

private:
    void place();
    bool arrived() const;

    Navigator &m_navigator;
    FlowHost &m_host;
    const PictureReadiness &m_picture;
    const Clock &m_clock;
    QTimer m_frames;

    bool m_running = false;
    bool m_moving = false;
    Direction m_direction = FromRight;
    quint32 m_lastFrame = 0;
    qint64 m_travelled = 0;
    QSize m_currentSize;
    QSize m_incomingSize;
};
