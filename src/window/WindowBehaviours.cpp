/*
 * Carries out the window-wide commands: opacity steps, staying on top, shrinking to a logo and
 * back, moves between monitors, and a timer-driven slide off the right of the screen before
 * closing. Opacity and on-top act on the window through static helpers. The opacity helpers return
 * false unless the platform is xcb. A show is held back until startPlaced. Hiding to a logo works
 * with the DisplaySurface, which keeps the normal place and the current view.
 */
#include "window/WindowBehaviours.h"

#include "base/Twips.h"
#include "platform/X11Properties.h"
#include "window/Artwork.h"
#include "window/DisplaySurface.h"
#include "window/ImageBox.h"
#include "window/PictureView.h"
#include "window/WindowLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// The logo box is a square HiddenTwips on a side, turned into pixels per axis.
constexpr int HiddenTwips = 720;
constexpr int ExitStepRightTwips = 200;
constexpr int ExitStepDownTwips = 50;
} // namespace

WindowBehaviours::WindowBehaviours(QWidget &window, PictureView &pictureBox, ImageBox &thumbnailBox,
                                   DisplaySurface &surface)
    : m_window(window), m_pictureBox(pictureBox), m_thumbnailBox(thumbnailBox), m_surface(surface)
{
    // A short pause between steps makes the slide visible without slowing the close.
    m_exit.setInterval(4);
    connect(&m_exit, &QTimer::timeout, this, &WindowBehaviours::exitStep);
}

void WindowBehaviours::reportSessionLimits()
{
    // Only for a Wayland platform plugin; on any other platform nothing is logged.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    qCWarning(windowLog,
              "This Wayland session offers no X11 (XWayland), so the window cannot place itself "
              "(xy=, its saved places, monitor moves, the exit slide), cannot stay above other windows "
              "and cannot be made translucent; the desktop is copied only through the desktop portal");
}

// T: 100, then 50 of 255, then opaque again.
void WindowBehaviours::toggleTransparency()
{
    // The cycle: step 0 sets alpha 100 and moves to 50; step 50 sets alpha 50 and moves to -1;
    // step -1 makes the window opaque and returns to 0.
    if (m_opacityStep < 0) {
        clearWindowAlpha(m_window);
        m_translucent = false;
        m_opacityStep = 0;
        return;
    }
    if (m_opacityStep == 0)
        m_opacityStep = 100;
    // Without translucency the step stays at 100 or 50, so each press retries the same alpha and
    // m_translucent is left alone.
    if (!setWindowAlpha(m_window, m_opacityStep))
        return;
    // Tested before the 100 case: in the other order a step of 100 would become 50 and then -1 in
    // a single call.
    if (m_opacityStep == 50)
        m_opacityStep = -1;
    if (m_opacityStep == 100)
        m_opacityStep = 50;
    m_translucent = true;
}

bool WindowBehaviours::translucencySupported()
{
    // Wayland gives a client no say over its window's opacity.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QWidget &WindowBehaviours::topLevelOf(QWidget &window)
{
    return *window.window();
}

bool WindowBehaviours::setWindowAlpha(QWidget &window, int alpha)
{
    if (!translucencySupported())
        return false;
    // alpha is clamped to 0–255 and scaled: 100 gives about 0.39, 50 about 0.2.
    topLevelOf(window).setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    return true;
}

bool WindowBehaviours::clearWindowAlpha(QWidget &window)
{
    if (!translucencySupported())
        return false;
    QWidget &top = topLevelOf(window);
    top.setWindowOpacity(1.0);
    // Fully opaque is not enough: the window stops being translucent at all, so a
    // compositor no longer blends it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        deleteX11WindowProperty(top.winId(), "_NET_WM_WINDOW_OPACITY");
    return true;
}

void WindowBehaviours::setStaysOnTop(QWidget &window, bool topmost)
{
    // Changed on the native window, so the window keeps its place and is not re-created.
    if (QWindow *handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    else
        window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void WindowBehaviours::setOnTop(bool onTop)
{
    m_onTop = onTop;
    setStaysOnTop(m_window, onTop);
}

void WindowBehaviours::setShown(bool shown)
{
    // A show before startPlaced is only remembered; a hide cancels a remembered show.
    if (shown && !m_placed) {
        m_showWhenPlaced = true;
        return;
    }
    if (!shown)
        m_showWhenPlaced = false;
    m_window.setVisible(shown);
}

void WindowBehaviours::startPlaced()
{
    m_placed = true;
    if (m_showWhenPlaced)
        m_window.show();
    m_showWhenPlaced = false;
}

void WindowBehaviours::toggleOnTop()
{
    setOnTop(!m_onTop);
}

void WindowBehaviours::toggleHide()
{
    m_hideOn = !m_hideOn;
    // The signal carries the toggled value before the logo check below can clear it.
    emit hideToggled(m_hideOn);
    // Already a logo: H brings the picture back instead.
    if (m_surface.view() == DisplaySurface::Logo)
        m_hideOn = false;

    if (!m_hideOn) {
        m_surface.togglePictureSize(DisplaySurface::Normal);
        emit unhidden();
        return;
    }
    // The logo is drawn unstretched in the HiddenTwips square at the top left while the picture
    // box hides.
    m_thumbnailBox.setStretch(false);
    m_thumbnailBox.setPicture(Artwork::logo());
    m_pictureBox.hide();
    m_thumbnailBox.setGeometry(0, 0, Twips::toPixelsX(HiddenTwips), Twips::toPixelsY(HiddenTwips));
    m_thumbnailBox.show();
    // The normal place is stored unless the view is the thumbnail.
    if (m_surface.view() != DisplaySurface::Thumbnail)
        m_surface.rememberNormalPlace();
    m_surface.moveToThumbnailPlace();
    // The window shrinks to the logo box before fitWindow, so the fit works on the small size.
    m_window.resize(m_thumbnailBox.size());
    m_surface.fitWindow();
    m_surface.setView(DisplaySurface::Logo);
    emit hidden();
    m_thumbnailBox.show();
}

void WindowBehaviours::slideOffAndClose()
{
    // A second call during the slide changes nothing.
    if (m_exit.isActive())
        return;
    // The slide begins at the window's present position; from then on m_exitAt alone carries it.
    m_exitAt = m_window.pos();
    m_exit.start();
}

void WindowBehaviours::exitStep()
{
    const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    const int screenRight = screen->geometry().x() + screen->geometry().width();
    // Counted from where the slide sends the window, not where it is: a window manager that
    // keeps windows on the screen would otherwise hold the slide at the edge for ever.
    if (m_exitAt.x() <= screenRight) {
        // Each 4 ms tick adds the right and down steps in pixels; once m_exitAt passes the
        // screen's right edge, the next tick stops the timer and closes the window.
        m_exitAt += QPoint(Twips::toPixelsX(ExitStepRightTwips), Twips::toPixelsY(ExitStepDownTwips));
        m_window.move(m_exitAt);
        return;
    }
    m_exit.stop();
    m_window.close();
}

QStringList WindowBehaviours::listMonitors()
{
    QStringList monitors;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // A 1920×1080 screen at 1920,0 gives "<handle>,1920,0,1920,1080", the handle being the
        // QScreen pointer as a number.
        monitors << QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(quintptr(screen))
                        .arg(g.x())
                        .arg(g.y())
                        .arg(g.width())
                        .arg(g.height());
    }
    return monitors;
}

int WindowBehaviours::monitorCount() const
{
    return int(QGuiApplication::screens().size());
}

void WindowBehaviours::moveWindowBy(int dx, int dy)
{
    m_window.move(m_window.pos() + QPoint(dx, dy));
}

void WindowBehaviours::moveToMonitor(int index, QWidget &window)
{
    const QStringList monitors = listMonitors();
    // Valid indexes run from 0 to one less than the monitor count; any other index does nothing.
    if (index < 0 || index > monitors.size() - 1)
        return;
    const QStringList fields = monitors[index].split(u',');
    // A minimized or maximized window is made normal for the move, then put on the chosen screen
    // and given its old state back.
    const Qt::WindowStates before = window.windowState();
    if (before & (Qt::WindowMinimized | Qt::WindowMaximized))
        window.setWindowState(Qt::WindowNoState);
    // By way of twips, as every kept window place goes, so the rounding matches theirs.
    window.move(Twips::toPixelsX(Twips::fromPixelsX(fields[1].toInt())), Twips::toPixelsY(Twips::fromPixelsY(fields[2].toInt())));
    if (before & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        if (QWindow *handle = window.windowHandle())
            handle->setScreen(QGuiApplication::screens().at(index));
        window.setWindowState(before);
    }
}
