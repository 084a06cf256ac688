#include "platform/ScreenCapture.h"

#include "platform/DesktopSession.h"
#include "platform/PlatformLog.h"
#include "platform/PortalScreenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRectF>
#include <QScreen>

QList<QRect> QtScreenCapture::monitors() const
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->geometry();
    return areas;
}

QRect QtScreenCapture::desktopArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

namespace {
// The user may first be asked whether the program may take the screenshot.
constexpr int PortalTimeoutMs = 30000;

// The part of a copy of all the monitors that shows the area.
QImage areaOf(const QImage &everything, const QRect &area)
{
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all |= screen->geometry();
    if (everything.isNull() || all.isEmpty())
        return {};
    const double sx = double(everything.width()) / all.width();
    const double sy = double(everything.height()) / all.height();
    const QRect wanted = QRectF((area.x() - all.x()) * sx, (area.y() - all.y()) * sy, area.width() * sx,
                                area.height() * sy)
                             .toAlignedRect()
                             .intersected(everything.rect());
    return wanted.isEmpty() ? QImage() : everything.copy(wanted);
}
} // namespace

QImage QtScreenCapture::grabArea(const QRect &area)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return {};
    // On a Wayland session XWayland sees only the X11 windows, and a Wayland client sees
    // nothing: the screen comes from the desktop portal, or not at all.
    if (DesktopSession::inWaylandSession()) {
        QString problem;
        const QImage picture = areaOf(portalScreenshot(PortalTimeoutMs, problem), area);
        if (picture.isNull())
            qCWarning(platformLog, "The desktop cannot be copied on this Wayland session: %s",
                      qPrintable(problem.isEmpty() ? QStringLiteral("the screenshot does not cover the area") : problem));
        return picture;
    }
    // The root window spans every monitor; the area is read in its coordinates, whichever
    // screen object asks.
    const QRect origin = screen->geometry();
    const QImage picture = screen->grabWindow(0, area.x() - origin.x(), area.y() - origin.y(), area.width(),
                                              area.height())
                               .toImage();
    if (picture.isNull())
        qCInfo(platformLog) << "cannot copy the screen area" << area;
    return picture;
}

QImage QtScreenCapture::grabWindow(quint32 windowId)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || windowId == 0)
        return {};
    // X11 windows are XWayland's to copy; a Wayland client has no X11 window ids at all.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        qCWarning(platformLog, "Window %u cannot be copied: X11 windows are out of reach of a Wayland client",
                  windowId);
        return {};
    }
    const QImage picture = screen->grabWindow(WId(windowId)).toImage();
    if (picture.isNull())
        qCInfo(platformLog) << "cannot copy window" << windowId;
    return picture;
}
