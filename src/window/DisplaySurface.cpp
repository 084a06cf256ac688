#include "window/DisplaySurface.h"

#include "app/MirrorState.h"
#include "content/Slideshow.h"
#include "window/Artwork.h"
#include "window/ImageBox.h"
#include "window/Pens.h"
#include "window/PictureView.h"
#include "base/Twips.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
constexpr int ThumbnailTwips = 1500;
constexpr int ShrinkFromTwips = 8000;
} // namespace

DisplaySurface::DisplaySurface(MirrorState &state, QWidget &window, PictureView &picture1, ImageBox &image1,
                               QImage &picTemp, Slideshow &slideshow, SurfaceHost &host)
    : m_state(state), m_window(window), m_picture1(picture1), m_image1(image1), m_picTemp(picTemp),
      m_slideshow(slideshow), m_host(host)
{
}

void DisplaySurface::setWindowSizePx(int width, int height)
{
    m_window.resize(qMax(1, width), qMax(1, height));
}

void DisplaySurface::moveWindowTwips(int left, int top)
{
    m_window.move(Twips::toPixelsX(left), Twips::toPixelsY(top));
}

bool DisplaySurface::thumbnailOrLogoShown() const
{
    return !m_image1.isHidden();
}

void DisplaySurface::FitWindow()
{
    // Fitting resizes the window, whose resize runs the fit again: once is enough.
    if (m_fitting)
        return;
    QScopedValueRollback guard(m_fitting, true);
    m_picture1.move(0, 0);
    if (!thumbnailOrLogoShown()) {
        if (m_state.fixedWidthPx > 0 && m_state.fixedHeightPx > 0)
            setWindowSizePx(int(std::lround(m_state.fixedWidthPx)), int(std::lround(m_state.fixedHeightPx)));
        else
            setWindowSizePx(m_picture1.width(), m_picture1.height());
        if (m_state.content.current().zoomed)
            m_picture1.setGeometry(0, 0, m_window.width(), m_window.height());
    }
    if ((m_state.posXPx == 0 || m_state.posYPx == 0) && m_state.firstLoad) {
        CenterForm();
        m_state.windowTag = QStringLiteral("FirstLoad");
        m_state.firstLoad = false;
    }
}

void DisplaySurface::CenterForm()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_window.move(screen.x() + (screen.width() - m_window.width()) / 2,
                  screen.y() + (screen.height() - m_window.height()) / 2);
}

void DisplaySurface::RelativeResize()
{
    ContentEntry &entry = m_state.content.current();
    // Small pictures grow, large ones shrink, judged by the picture as loaded.
    const QImage &asLoaded = entry.zoomStep == 0 || m_picTemp.isNull() ? m_picture1.picture() : m_picTemp;
    const double factor = Twips::fromPixelsX(asLoaded.width()) < ShrinkFromTwips ? 1.25 : 0.75;
    if (entry.zoomStep == 0) {
        m_picTemp = m_picture1.picture();
        entry.zoomed = true;
    }
    ++entry.zoomStep;
    if (entry.zoomStep < 5) {
        entry.zoomed = true;
        m_picture1.resize(int(std::lround(m_picture1.width() * factor)), int(std::lround(m_picture1.height() * factor)));
        setWindowSizePx(m_picture1.width(), m_picture1.height());
    } else {
        entry.zoomStep = 0;
        entry.zoomed = false;
        setWindowSizePx(m_picTemp.width(), m_picTemp.height());
        m_picture1.setPicture(m_picTemp);
        m_picTemp = QImage();
        FitWindow();
    }
    PicStretch2();
}

void DisplaySurface::PicStretch2()
{
    if (!m_picTemp.isNull())
        m_picture1.paintScaled(m_picTemp);
}

void DisplaySurface::picture1Resized()
{
    if (m_state.content.current().zoomed)
        PicStretch2();
}

void DisplaySurface::TogglePicSize(int iMode)
{
    const int next = iMode != 0 ? iMode : m_state.picSizeState + 1;
    if (m_slideshow.running())
        m_state.savedSlideshow = true;
    else if (next == 1)
        m_state.savedSlideshow = false;
    m_slideshow.stop();
    m_state.picSizeState = qint16(next);

    if (next == 1) {
        m_slideshow.timer1().stop();
        m_image1.setStretch(true);
        m_image1.setPicture(m_picture1.picture());
        m_picture1.hide();
        m_image1.setGeometry(0, 0, Twips::toPixelsX(ThumbnailTwips), Twips::toPixelsY(ThumbnailTwips));
        m_image1.show();
        setWindowSizePx(m_image1.width(), m_image1.height());
        m_state.fullLeft = Twips::fromPixelsX(m_window.x());
        m_state.fullTop = Twips::fromPixelsY(m_window.y());
        if (m_state.thumbLeft != 0 || m_state.thumbTop != 0)
            moveWindowTwips(m_state.thumbLeft, m_state.thumbTop);
    } else if (next == 2) {
        m_image1.setStretch(false);
        m_image1.setPicture(Artwork::logo());
        setWindowSizePx(m_image1.width(), m_image1.height());
    } else {
        moveWindowTwips(m_state.fullLeft, m_state.fullTop);
        if (m_state.savedSlideshow)
            m_slideshow.resume();
        m_image1.hide();
        m_picture1.show();
        m_state.picSizeState = 0;
    }
    FitWindow();
}

void DisplaySurface::ToggleMode(int iMode)
{
    int mode = iMode > 0 ? iMode : m_state.mouseMode + 1;
    if (mode == 3) {
        if (PicPanable()) {
            m_state.panMode = true;
            m_state.handMode = false;
        } else {
            m_state.panMode = false;
        }
    } else {
        if (mode > 3)
            mode = 1;
        m_state.panMode = false;
        m_state.handMode = true;
    }
    m_state.mouseMode = quint8(mode);
    if (mode == 2) {
        m_window.setCursor(Qt::SizeAllCursor);
        m_state.handMode = true;
        return;
    }
    if (m_state.panMode)
        return;
    if (mode == 1)
        m_state.handMode = false;
    if (m_state.handMode) {
        m_window.setCursor(Artwork::hand());
        m_window.repaint();
        StartWindowDrag(Qt::LeftButton);
    } else {
        showPen();
    }
}

void DisplaySurface::showPen()
{
    m_picture1.setToolTip(Pens::tooltip(m_state));
    m_window.setCursor(Artwork::pencil(Pens::colour(m_state.penColourIndex)));
}

bool DisplaySurface::PicPanable() const
{
    if (m_state.fixedWidthPx > 0 && m_state.fixedHeightPx > 0)
        return m_picture1.width() > m_state.fixedWidthPx || m_picture1.height() > m_state.fixedHeightPx;
    return m_picture1.width() > m_window.width() || m_picture1.height() > m_window.height();
}

void DisplaySurface::StartWindowDrag(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    QWindow *handle = m_window.windowHandle();
    if (handle && handle->startSystemMove())
        return;
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        m_manualDrag = true;
        m_dragOffset = QCursor::pos() - m_window.pos();
    }
}

bool DisplaySurface::followManualDrag()
{
    if (!m_manualDrag)
        return false;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_manualDrag = false;
        return false;
    }
    m_window.move(QCursor::pos() - m_dragOffset);
    return true;
}

void DisplaySurface::ShowWindowMenu(Qt::MouseButton button)
{
    const QPoint at = QCursor::pos();
    if (button == Qt::RightButton)
        m_host.showWindowMenu(at);
}

qint32 DisplaySurface::MakeLParam(qint32 x, qint32 y)
{
    return qint32((quint32(y) << 16) | (quint32(x) & 0xFFFFu));
}

void DisplaySurface::BeginPan(Qt::MouseButton button, QPointF pos)
{
    if (button != Qt::LeftButton || m_state.panDragging)
        return;
    m_state.panDragging = true;
    m_state.panStartX = pos.x();
    m_state.panStartY = pos.y();
}

void DisplaySurface::EndPan()
{
    m_state.panDragging = false;
}

void DisplaySurface::DragPan(QWidget &control, QPointF pos, bool lockVertical, bool lockHorizontal, int minTopPx,
                             int maxTopPx, int minLeftPx, int maxLeftPx)
{
    if (!m_state.panDragging)
        return;
    // The limit test uses the place before the move; a limit of 0 means none.
    auto step = [](int at, double start, double now, int minPx, int maxPx) {
        if (start > now)
            return (minPx == 0 || at > minPx) ? int(std::lround(at - (start - now))) : minPx;
        return (maxPx == 0 || at < maxPx) ? int(std::lround(at + (now - start))) : maxPx;
    };
    QPoint place = control.pos();
    if (!lockVertical)
        place.setY(step(place.y(), m_state.panStartY, pos.y(), minTopPx, maxTopPx));
    if (!lockHorizontal)
        place.setX(step(place.x(), m_state.panStartX, pos.x(), minLeftPx, maxLeftPx));
    control.move(place);
    QCoreApplication::processEvents();
}

void DisplaySurface::mouseDown(Qt::MouseButton button, QPointF pos)
{
    if (m_state.handMode)
        showPen();
    if (button == Qt::RightButton)
        ToggleMode(0);
    if (m_state.handMode) {
        m_window.setCursor(Artwork::hand());
        StartWindowDrag(button);
        if (m_state.MirrorTip)
            m_host.FollowInfoWindow();
        return;
    }
    if (m_state.panMode)
        BeginPan(button, pos);
    m_state.penDown = true;
    m_drawFrom = QPointF(std::round(pos.x()), std::round(pos.y()));
}

void DisplaySurface::mouseMove(Qt::MouseButtons, QPointF pos)
{
    if (followManualDrag())
        return;
    if (m_state.content.currentIndex > 0)
        m_host.refreshCaption();
    if (m_state.kioskMode && m_host.GetIdleSeconds() < 3 && m_state.loadTime.secsTo(QDateTime::currentDateTime()) % 60 > 5)
        return m_host.endProgram();
    if (m_state.panMode) {
        const int h = m_window.height() - m_picture1.height();
        if (h < 0)
            DragPan(m_picture1, pos, false, true, h, 1, 0, 0);
    } else if (m_state.penDown) {
        const QPointF to(std::round(pos.x()), std::round(pos.y()));
        m_picture1.drawLine(m_drawFrom, to, Pens::pen(m_state));
        m_drawFrom = to;
    }
    if (m_state.MirrorTip)
        m_host.FollowInfoWindow();
}

void DisplaySurface::mouseUp(Qt::MouseButton button)
{
    m_manualDrag = false;
    if (m_state.handMode)
        ShowWindowMenu(button);
    else
        m_state.penDown = false;
    if (m_state.panMode)
        EndPan();
}

void DisplaySurface::doubleClick()
{
    if (m_state.autoScroll)
        return m_host.stopAutoScroll();
    if (m_state.mouseMode == 2)
        return TogglePicSize(0);
    if (!m_state.handMode)
        return;
    const QString action = m_state.actionWord;
    if (action == QLatin1String("ignore"))
        return;
    const QString lower = action.toLower();
    if (!action.isEmpty() && lower != QLatin1String("animate") && lower != QLatin1String("ignore"))
        m_host.startAction(action);
    m_host.AnimateExit(true);
}

void DisplaySurface::imageMoved()
{
    m_state.thumbLeft = Twips::fromPixelsX(m_window.x());
    m_state.thumbTop = Twips::fromPixelsY(m_window.y());
}
