#pragma once
#include <QObject>
#include <QStringList>
#include <QTimer>

struct MirrorState;
class QWidget;
class PictureView;
class ImageBox;
class Slideshow;
class DisplaySurface;

// See-through, above others, shrunk to a logo, moved between monitors, and the slide off
// the screen on closing.
class WindowBehaviours : public QObject {
public:
    WindowBehaviours(MirrorState &state, QWidget &window, PictureView &picture1, ImageBox &image1, Slideshow &slideshow,
                     DisplaySurface &surface);

    void ToggleTransparency();
    static bool LayeredSupported();
    static QWidget &TopLevelOf(QWidget &window);
    static bool SetWindowAlpha(QWidget &window, int alpha);
    static bool ClearWindowAlpha(QWidget &window);
    static void SetTopMostWindow(QWidget &window, bool topmost);
    void ToggleOnTop();
    void ToggleHide();
    // Slides the window off the screen, then closes it. Runs once; further calls wait for it.
    void AnimateExit(bool bAnimate);
    bool exiting() const { return m_exit.isActive(); }

    // One entry per monitor: handle, left, top, width and height in pixels, joined by ",".
    static QStringList ListMonitors();
    static qint16 MonitorIndexOf(const QString &handle);
    static void MoveToMonitor(int index, QWidget &window);

private:
    void exitStep();

    MirrorState &m_state;
    QWidget &m_window;
    PictureView &m_picture1;
    ImageBox &m_image1;
    Slideshow &m_slideshow;
    DisplaySurface &m_surface;
    QTimer m_exit;
};
