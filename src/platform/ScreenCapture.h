#pragma once
#include <QImage>
#include <QList>
#include <QRect>

// Copies what the X server shows: an area of the screen, one window by its X11 id, and the
// monitors in the order the desktop lists them. Each copy is empty when it cannot be made.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Each monitor's area in screen pixels.
    virtual QList<QRect> monitors() const = 0;
    // The primary monitor: what the desktop window covers.
    virtual QRect desktopArea() const = 0;
    virtual QImage grabArea(const QRect &area) = 0;
    virtual QImage grabWindow(quint32 windowId) = 0;
};

class QtScreenCapture final : public ScreenCapture {
public:
    QList<QRect> monitors() const override;
    QRect desktopArea() const override;
    QImage grabArea(const QRect &area) override;
    QImage grabWindow(quint32 windowId) override;
};
