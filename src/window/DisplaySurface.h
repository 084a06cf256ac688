#pragma once
#include <QImage>
#include <QPoint>

#include <functional>

struct MirrorState;
class QWidget;
class PictureView;
class ImageBox;
class Slideshow;

// What the display surface asks of the rest of the window.
class SurfaceHost {
public:
    virtual ~SurfaceHost() = default;
    virtual void AnimateExit(bool animate) = 0;
    virtual void endProgram() = 0;
    virtual void refreshCaption() = 0;
    virtual qint32 GetIdleSeconds() = 0;
    virtual void stopAutoScroll() = 0;
    virtual void startAction(const QString &commandLine) = 0;
    virtual void showWindowMenu(const QPoint &globalPos) = 0;
    virtual void FollowInfoWindow() = 0;
};

// The picture on show and how the window fits, zooms and pans it; the thumbnail and logo
// views; and the three mouse modes: draw, move the window, pan the picture.
class DisplaySurface {
public:
    DisplaySurface(MirrorState &state, QWidget &window, PictureView &picture1, ImageBox &image1, QImage &picTemp,
                   Slideshow &slideshow, SurfaceHost &host);

    void FitWindow();
    void CenterForm();
    void RelativeResize();
    void PicStretch2();
    void picture1Resized();
    void TogglePicSize(int iMode);
    void ToggleMode(int iMode);
    bool PicPanable() const;
    void StartWindowDrag(Qt::MouseButton button);
    void ShowWindowMenu(Qt::MouseButton button);
    void BeginPan(Qt::MouseButton button, QPointF pos);
    void EndPan();
    void DragPan(QWidget &control, QPointF pos, bool lockVertical, bool lockHorizontal, int minTopPx, int maxTopPx,
                 int minLeftPx, int maxLeftPx);
    static qint32 MakeLParam(qint32 x, qint32 y);

    // The mouse on the picture (positions in the picture's own pixels).
    void mouseDown(Qt::MouseButton button, QPointF pos);
    void mouseMove(Qt::MouseButtons buttons, QPointF pos);
    void mouseUp(Qt::MouseButton button);
    void doubleClick();
    // The thumbnail remembers where the user dragged it.
    void imageMoved();
    // Refreshes the cursor and the tooltip of the pen.
    void showPen();

    bool thumbnailOrLogoShown() const;

private:
    void setWindowSizePx(int width, int height);
    void moveWindowTwips(int left, int top);
    bool followManualDrag();

    MirrorState &m_state;
    QWidget &m_window;
    PictureView &m_picture1;
    ImageBox &m_image1;
    QImage &m_picTemp;
    Slideshow &m_slideshow;
    SurfaceHost &m_host;
    QPointF m_drawFrom;
    // Without a window manager to move the window, the window follows the mouse itself.
    bool m_manualDrag = false;
    QPoint m_dragOffset;
    bool m_fitting = false;
};
