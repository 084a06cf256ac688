#include "window/WindowBehaviours.h"

#include "app/MirrorState.h"
#include "content/Slideshow.h"
#include "window/Artwork.h"
#include "window/DisplaySurface.h"
#include "window/ImageBox.h"
#include "window/PictureView.h"
#include "base/Twips.h"
#include "platform/X11Properties.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int HiddenTwips = 720;
constexpr int ExitStepRightTwips = 200;
constexpr int ExitStepDownTwips = 50;
} // namespace

WindowBehaviours::WindowBehaviours(MirrorState &state, QWidget &window, PictureView &picture1, ImageBox &image1,
                                   Slideshow &slideshow, DisplaySurface &surface)
    : m_state(state), m_window(window), m_picture1(picture1), m_image1(image1), m_slideshow(slideshow),
      m_surface(surface)
{
    // A short pause between steps makes the slide visible without slowing the close.
    m_exit.setInterval(4);
    connect(&m_exit, &QTimer::timeout, this, &WindowBehaviours::exitStep);
}

void WindowBehaviours::ToggleTransparency()
{
    if (m_state.opacityStep < 0) {
        ClearWindowAlpha(m_window);
        m_state.translucent = false;
        m_state.opacityStep = 0;
        return;
    }
    if (m_state.opacityStep == 0)
        m_state.opacityStep = 100;
    if (!SetWindowAlpha(m_window, m_state.opacityStep))
        return;
    if (m_state.opacityStep == 50)
        m_state.opacityStep = -1;
    if (m_state.opacityStep == 100)
        m_state.opacityStep = 50;
    m_state.translucent = true;
}

bool WindowBehaviours::LayeredSupported()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

QWidget &WindowBehaviours::TopLevelOf(QWidget &window)
{
    return *window.window();
}

bool WindowBehaviours::SetWindowAlpha(QWidget &window, int alpha)
{
    if (!LayeredSupported())
        return false;
    TopLevelOf(window).setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    return true;
}

bool WindowBehaviours::ClearWindowAlpha(QWidget &window)
{
    if (!LayeredSupported())
        return false;
    QWidget &top = TopLevelOf(window);
    top.setWindowOpacity(1.0);
    // Fully opaque is not enough: the window stops being translucent at all, so a
    // compositor no longer blends it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        deleteX11WindowProperty(top.winId(), "_NET_WM_WINDOW_OPACITY");
    return true;
}

void WindowBehaviours::SetTopMostWindow(QWidget &window, bool topmost)
{
    // Changed on the native window, so the window keeps its place and is not re-created.
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    else
        window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void WindowBehaviours::ToggleOnTop()
{
    m_state.topMost = !m_state.topMost;
    SetTopMostWindow(m_window, m_state.topMost);
}

void WindowBehaviours::ToggleHide()
{
    m_state.hideOn = !m_state.hideOn;
    if (m_slideshow.running())
        m_state.hideSavedSlideshow = true;
    else if (m_state.hideOn)
        m_state.hideSavedSlideshow = false;
    if (m_state.picSizeState == 2)
        m_state.hideOn = false;

    if (!m_state.hideOn) {
        m_surface.TogglePicSize(0);
        if (m_state.hideSavedSlideshow)
            m_slideshow.resume();
        else
            m_state.slideshowOn = false;
        return;
    }
    m_image1.setStretch(false);
    m_image1.setPicture(Artwork::logo());
    m_picture1.hide();
    m_image1.setGeometry(0, 0, Twips::toPixelsX(HiddenTwips), Twips::toPixelsY(HiddenTwips));
    m_image1.show();
    if (m_state.picSizeState != 1) {
        m_state.fullLeft = Twips::fromPixelsX(m_window.x());
        m_state.fullTop = Twips::fromPixelsY(m_window.y());
    }
    if (m_state.thumbLeft != 0 || m_state.thumbTop != 0)
        m_window.move(Twips::toPixelsX(m_state.thumbLeft), Twips::toPixelsY(m_state.thumbTop));
    m_window.resize(m_image1.size());
    m_surface.FitWindow();
    m_state.picSizeState = 2;
    if (m_slideshow.timer1().isActive()) {
        m_slideshow.timer1().stop();
        m_state.slideshowOn = false;
    }
    m_image1.show();
}

void WindowBehaviours::AnimateExit(bool)
{
    // The slide runs whatever the caller asks.
    if (!m_exit.isActive())
        m_exit.start();
}

void WindowBehaviours::exitStep()
{
    const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    const int screenRight = screen->geometry().x() + screen->geometry().width();
    if (m_window.x() <= screenRight) {
        m_window.move(m_window.x() + Twips::toPixelsX(ExitStepRightTwips), m_window.y() + Twips::toPixelsY(ExitStepDownTwips));
        return;
    }
    m_exit.stop();
    m_window.close();
}

QStringList WindowBehaviours::ListMonitors()
{
    QStringList monitors;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        monitors << QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(quintptr(screen))
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height());
    }
    return monitors;
}

qint16 WindowBehaviours::MonitorIndexOf(const QString &handle)
{
    const QStringList monitors = ListMonitors();
    for (qsizetype i = 0; i < monitors.size(); ++i)
        if (monitors[i].section(u',', 0, 0) == handle)
            return qint16(i);
    return -1;
}

void WindowBehaviours::MoveToMonitor(int index, QWidget &window)
{
    const QStringList monitors = ListMonitors();
    if (index < 0 || index > monitors.size() - 1)
        return;
    const QStringList fields = monitors[index].split(u',');
    const Qt::WindowStates before = window.windowState();
    if (before & (Qt::WindowMinimized | Qt::WindowMaximized))
        window.setWindowState(Qt::WindowNoState);
    window.move(Twips::toPixelsX(Twips::fromPixelsX(fields[1].toInt())), Twips::toPixelsY(Twips::fromPixelsY(fields[2].toInt())));
    if (before & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        if (QWindow *handle = window.windowHandle())
            handle->setScreen(QGuiApplication::screens().at(index));
        window.setWindowState(before);
    }
}
