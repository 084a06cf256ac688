#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <future>

class QWidget;
class QWindow;

// Readies a top-level window's drawing surface before its first paint. The surface is fresh
// memory the size of the window, and filling it a page at a time at the first paint costs
// more than the paint itself (tens of milliseconds for a full-HD window on a virtual
// machine). Told the size the window will have, this creates the native window, sizes its
// surface and has a worker thread bring the surface's memory in while the window is still
// being built. Anything that could paint, resize or replace the surface waits for the
// worker first: an expose or update of the window, a resize of the shown window, the native
// window's end and this object's end.
class SurfaceWarmUp : public QObject {
public:
    // 'onScreen' is the part of the window the screen will show, in the window's own
    // coordinates: only that part is brought in.
    SurfaceWarmUp(QWidget &window, QSize size, QRect onScreen);
    ~SurfaceWarmUp() override;

    // Waits for the worker, if one runs; afterwards this object does nothing.
    void wait();
    // Whether a worker was started (the platform draws into memory of its own).
    bool started() const { return m_started; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
    QPointer<QWindow> m_window;
    QSize m_size;
    std::future<void> m_bringingIn;
    bool m_started = false;
};
