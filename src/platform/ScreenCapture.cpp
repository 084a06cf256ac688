#include "platform/ScreenCapture.h"

#include "platform/PlatformLog.h"

#include <QGuiApplication>
#include <QPixmap>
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

QImage QtScreenCapture::grabArea(const QRect &area)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return {};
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
    const QImage picture = screen->grabWindow(WId(windowId)).toImage();
    if (picture.isNull())
        qCInfo(platformLog) << "cannot copy window" << windowId;
    return picture;
}
