#include "window/DisplaySurface.h"

#include "base/ScreenPixels.h"
#include "base/Twips.h"
#include "config/StartupFacts.h"
#include "content/Navigator.h"
#include "platform/ProcessLauncher.h"
#include "platform/X11Properties.h"
#include "sysinfo/SystemInfo.h"
#include "window/Artwork.h"
#include "window/ImageBox.h"
#include "window/Pens.h"
#include "window/PictureView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {
constexpr int ThumbnailTwips = 1500;
constexpr int ShrinkFromTwips = 8000;
} // namespace

DisplaySurface::DisplaySurface(const StartupFacts &facts, Navigator &navigator, Pens &pens, SystemInfo &system,
                               ProcessLauncher &launcher, QWidget &window, PictureView &pictureBox,
                               ImageBox &thumbnailBox, SurfaceHost &host)
    : m_facts(facts), m_navigator(navigator), m_pens(pens), m_system(system), m_launcher(launcher), m_window(window),
      m_pictureBox(pictureBox), m_thumbnailBox(thumbnailBox), m_host(host)
{
    m_window.installEventFilter(this);
}

bool DisplaySurface::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager moves the thumbnail without a mouse move over it to tell where it
    // went: the window's own move tells instead.
    if (watched == &m_window && event->type() == QEvent::Move && !m_placing && thumbnailOrLogoShown())
        thumbnailMoved();
    return QObject::eventFilter(watched, event);
}

void DisplaySurface::setWindowSizePx(int width, int height)
{
    // A resize may reach the window later than asked (a window manager confirms it first).
    m_ownSizePx = QSize(qMax(1, width), qMax(1, height));
    m_window.resize(m_ownSizePx);
}

void DisplaySurface::moveWindowTwips(int left, int top)
{
    QScopedValueRollback placing(m_placing, true);
    m_window.move(Twips::toPixelsX(left), Twips::toPixelsY(top));
}

bool DisplaySurface::thumbnailOrLogoShown() const
{
    return !m_thumbnailBox.isHidden();
}

void DisplaySurface::setFixedSizePx(double width, double height)
{
    // Kept in the window's units; given in screen pixels.
    const double ratio = m_pictureBox.pixelRatio();
    m_fixedWidthPx = width / ratio;
    m_fixedHeightPx = height / ratio;
}

void DisplaySurface::placeAtStart()
{
    if (m_facts.placedByOption()) {
        const QPoint at = ScreenPixels::toUnits(QPointF(m_facts.posXPx, m_facts.posYPx), m_pictureBox.pixelRatio());
        m_window.move(Twips::toPixelsX(Twips::fromPixelsX(at.x())), Twips::toPixelsY(Twips::fromPixelsY(at.y())));
        return;
    }
    centreWindow();
    if (m_window.x() < 0)
        m_window.move(0, 0);
}

void DisplaySurface::fitWindow()
{
    // Fitting resizes the window, whose resize runs the fit again: once is enough.
    if (m_fitting)
        return;
    QScopedValueRollback guard(m_fitting, true);
    m_pictureBox.move(0, 0);
    if (!thumbnailOrLogoShown()) {
        if (m_fixedWidthPx > 0 && m_fixedHeightPx > 0)
            setWindowSizePx(int(std::lround(m_fixedWidthPx)), int(std::lround(m_fixedHeightPx)));
        else
            setWindowSizePx(m_pictureBox.width(), m_pictureBox.height());
        if (m_navigator.list().current().zoomed)
            m_pictureBox.setGeometry(0, 0, m_window.width(), m_window.height());
    }
    if (!m_facts.placedByOption() && m_firstFit) {
        centreWindow();
        m_waitingForFirstPicture = true;
        m_firstFit = false;
    }
    emit fitted();
}

void DisplaySurface::placeLatePicture()
{
    const bool firstPicture = m_waitingForFirstPicture;
    if ((firstPicture && m_facts.posXPx == 0 && m_facts.posYPx == 0) || m_facts.kioskMode) {
        centreWindow();
        m_waitingForFirstPicture = false;
    }
}

void DisplaySurface::windowResized()
{
    if (m_window.size() != m_ownSizePx)
        fitWindow();
}

void DisplaySurface::centreWindow()
{
    m_window.move(ScreenPixels::centredOn(m_window.size(), QGuiApplication::primaryScreen()->geometry()));
}

void DisplaySurface::nudgeFixedSize(int dw, int dh, int keepWider, int keepTaller)
{
    // The resize runs the fit, which holds a fixed size in force.
    m_window.resize(qMax(1, m_window.width() + dw), qMax(1, m_window.height() + dh));
    fitWindow();
    // Read after the change: the fit has put the window back meanwhile.
    m_fixedWidthPx = m_window.width() + keepWider;
    m_fixedHeightPx = m_window.height() + keepTaller;
    // Fit once more, so the new fixed size shows now rather than at the next picture.
    fitWindow();
}

void DisplaySurface::zoomStep()
{
    int step = m_navigator.list().current().zoomStep;
    // Small pictures grow, large ones shrink, judged by the picture as loaded.
    const QImage &asLoaded = step == 0 || m_loadedCopy.isNull() ? m_pictureBox.picture() : m_loadedCopy;
    const double factor = Twips::fromPixelsX(asLoaded.deviceIndependentSize().width()) < ShrinkFromTwips ? 1.25 : 0.75;
    if (step == 0)
        m_loadedCopy = m_pictureBox.picture();
    ++step;
    if (step < 5) {
        m_navigator.recordZoom(step, true);
        m_pictureBox.resize(int(std::lround(m_pictureBox.width() * factor)),
                            int(std::lround(m_pictureBox.height() * factor)));
        setWindowSizePx(m_pictureBox.width(), m_pictureBox.height());
    } else {
        m_navigator.recordZoom(0, false);
        const QSize asLoadedSize = m_pictureBox.unitsFor(m_loadedCopy.size());
        setWindowSizePx(asLoadedSize.width(), asLoadedSize.height());
        m_pictureBox.setPicture(m_loadedCopy);
        m_loadedCopy = QImage();
        fitWindow();
    }
    paintZoomed();
}

void DisplaySurface::paintZoomed()
{
    if (!m_loadedCopy.isNull())
        m_pictureBox.paintScaled(m_loadedCopy);
}

void DisplaySurface::pictureBoxResized()
{
    if (m_navigator.list().current().zoomed)
        paintZoomed();
}

void DisplaySurface::setPicture(QImage &&picture)
{
    m_pictureBox.setPicture(std::move(picture));
}

void DisplaySurface::setStagedPicture(StagedDecode &&staged)
{
    m_pictureBox.setStagedPicture(std::move(staged));
}

void DisplaySurface::keepLoadedCopy()
{
    m_loadedCopy = m_pictureBox.picture();
}

void DisplaySurface::dropLoadedCopy()
{
    m_loadedCopy = QImage();
}

QSize DisplaySurface::pictureSizeTwips() const
{
    return {Twips::fromPixelsX(m_pictureBox.width()), Twips::fromPixelsY(m_pictureBox.height())};
}

void DisplaySurface::rememberNormalPlace()
{
    m_fullLeft = Twips::fromPixelsX(m_window.x());
    m_fullTop = Twips::fromPixelsY(m_window.y());
}

void DisplaySurface::moveToThumbnailPlace()
{
    if (m_thumbLeft != 0 || m_thumbTop != 0)
        moveWindowTwips(m_thumbLeft, m_thumbTop);
}

void DisplaySurface::restoreNormalPlace()
{
    moveWindowTwips(m_fullLeft, m_fullTop);
}

void DisplaySurface::togglePictureSize(int view)
{
    const int next = view != 0 ? view : m_view + 1;
    emit pictureSizeChanging(next);
    m_view = next;

    if (next == Thumbnail) {
        m_thumbnailBox.setStretch(true);
        m_thumbnailBox.setPicture(m_pictureBox.picture());
        m_pictureBox.hide();
        m_thumbnailBox.setGeometry(0, 0, Twips::toPixelsX(ThumbnailTwips), Twips::toPixelsY(ThumbnailTwips));
        m_thumbnailBox.show();
        setWindowSizePx(m_thumbnailBox.width(), m_thumbnailBox.height());
        rememberNormalPlace();
        moveToThumbnailPlace();
    } else if (next == Logo) {
        m_thumbnailBox.setStretch(false);
        m_thumbnailBox.setPicture(Artwork::logo());
        setWindowSizePx(m_thumbnailBox.width(), m_thumbnailBox.height());
    } else {
        restoreNormalPlace();
        emit normalViewRestored();
        m_thumbnailBox.hide();
        m_pictureBox.show();
        m_view = Normal;
    }
    fitWindow();
}

void DisplaySurface::stepMouseMode(int requested)
{
    int mode = requested > 0 ? requested : m_mouseMode + 1;
    if (mode == Pan) {
        if (picturePannable()) {
            m_panMode = true;
            m_handMode = false;
        } else {
            m_panMode = false;
        }
    } else {
        if (mode > Pan)
            mode = Draw;
        m_panMode = false;
        m_handMode = true;
    }
    m_mouseMode = quint8(mode);
    if (mode == MoveWindow) {
        useArrowPointer();
        m_handMode = true;
        return;
    }
    if (m_panMode)
        return;
    useCustomPointer();
    if (mode == Draw)
        m_handMode = false;
    if (m_handMode) {
        setIcon(Artwork::hand());
        m_window.repaint();
        startWindowDrag(Qt::LeftButton);
    } else {
        showPen();
    }
}

void DisplaySurface::enterPanMode()
{
    if (!picturePannable())
        return;
    m_panMode = true;
    m_handMode = false;
    m_mouseMode = Pan;
    useArrowPointer();
}

void DisplaySurface::startInPanMode()
{
    stepMouseMode(Pan);
    m_panMode = true;
    m_handMode = false;
}

void DisplaySurface::setHandMode(bool on)
{
    m_handMode = on;
    if (on) {
        useCustomPointer();
        setIcon(Artwork::hand());
        startWindowDrag(Qt::LeftButton);
    }
}

bool DisplaySurface::penKey(int key, bool firstStickerHidden)
{
    if (m_pens.handleKey(key, firstStickerHidden, m_handMode))
        return true;
    showPen();
    return false;
}

void DisplaySurface::toggleColourLock()
{
    if (m_mouseMode == Draw && !m_handMode)
        m_pens.toggleColourLock();
}

bool DisplaySurface::colourLocked() const
{
    return m_pens.colourLocked();
}

void DisplaySurface::showPen()
{
    m_pictureBox.setToolTip(m_pens.tooltip());
    setIcon(Artwork::pencil(Pens::colour(m_pens.colourIndex())));
}

void DisplaySurface::showHandIcon()
{
    setIcon(Artwork::hand());
}

void DisplaySurface::setIcon(const QCursor &icon)
{
    m_icon = icon;
    if (m_customPointer)
        m_window.setCursor(m_icon);
}

void DisplaySurface::useCustomPointer()
{
    m_customPointer = true;
    m_window.setCursor(m_icon);
}

void DisplaySurface::useArrowPointer()
{
    m_customPointer = false;
    m_window.setCursor(Qt::SizeAllCursor);
}

bool DisplaySurface::picturePannable() const
{
    if (m_fixedWidthPx > 0 && m_fixedHeightPx > 0)
        return m_pictureBox.width() > m_fixedWidthPx || m_pictureBox.height() > m_fixedHeightPx;
    return m_pictureBox.width() > m_window.width() || m_pictureBox.height() > m_window.height();
}

void DisplaySurface::setPictureTop(int top)
{
    m_pictureBox.move(m_pictureBox.x(), top);
}

int DisplaySurface::pictureTop() const
{
    return m_pictureBox.y();
}

int DisplaySurface::pictureHeight() const
{
    return m_pictureBox.height();
}

int DisplaySurface::windowHeight() const
{
    return m_window.height();
}

void DisplaySurface::startWindowDrag(Qt::MouseButton button, QPoint pressedAt)
{
    // Only a held button moves the window: a window manager asked to move the window
    // without one moves it with the pointer until the next click, and keeps the keys
    // meanwhile.
    if (button != Qt::LeftButton || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The move begins once the pointer leaves the place of the press: a window manager
    // that moves the window takes the pointer, and a click or double-click would not
    // reach the window any more.
    m_dragPending = true;
    m_manualDrag = false;
    m_dragFrom = pressedAt;
    m_dragOffset = pressedAt - m_window.pos();
}

bool DisplaySurface::startSystemMove()
{
    QWindow *handle = m_window.windowHandle();
    if (!handle)
        return false;
    // On X11 the move is counted from the press, as the window manager's protocol has it;
    // Qt's own would count it from where the pointer is now, a few pixels on.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QPoint from = (QPointF(m_dragFrom) * m_window.devicePixelRatioF()).toPoint();
        return startX11WindowMove(m_window.winId(), from.x(), from.y());
    }
    return handle->startSystemMove();
}

bool DisplaySurface::followWindowDrag()
{
    if (!m_dragPending && !m_manualDrag)
        return false;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_dragPending = m_manualDrag = false;
        return false;
    }
    const QPoint now = QCursor::pos();
    if (m_dragPending) {
        if ((now - m_dragFrom).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return false;
        m_dragPending = false;
        if (startSystemMove())
            return true;
        // No window manager moves it: the window follows the pointer itself.
        m_manualDrag = true;
        m_window.move(now - m_dragOffset);
        return true;
    }
    m_window.move(now - m_dragOffset);
    return true;
}

void DisplaySurface::dragPan(QPointF pos, int minTopPx, int maxTopPx)
{
    if (!m_panDragging)
        return;
    // The limit test uses the place before the move; a limit of 0 means none.
    const int at = m_pictureBox.y();
    const double start = m_panStart.y(), now = pos.y();
    int top;
    if (start > now)
        top = (minTopPx == 0 || at > minTopPx) ? int(std::lround(at - (start - now))) : minTopPx;
    else
        top = (maxTopPx == 0 || at < maxTopPx) ? int(std::lround(at + (now - start))) : maxTopPx;
    m_pictureBox.move(m_pictureBox.x(), top);
    QCoreApplication::processEvents();
}

void DisplaySurface::mouseDown(Qt::MouseButton button, QPointF pos, QPoint globalPos)
{
    if (m_handMode)
        showPen();
    if (button == Qt::RightButton)
        stepMouseMode(0);
    if (m_handMode) {
        showHandIcon();
        // From where the button went down: a fast drag has moved on by the time this runs.
        startWindowDrag(button, globalPos);
        return;
    }
    if (m_panMode && button == Qt::LeftButton && !m_panDragging) {
        m_panDragging = true;
        m_panStart = pos;
    }
    m_penDown = true;
    m_drawFrom = QPointF(std::round(pos.x()), std::round(pos.y()));
}

void DisplaySurface::mouseMove(QPointF pos)
{
    if (followWindowDrag())
        return;
    if (m_navigator.currentIndex() > 0)
        m_host.refreshCaption();
    // A kiosk ends on the first real mouse move, but not in the minute's first seconds,
    // when the screen saver has just started it.
    if (m_facts.kioskMode && m_system.idleSeconds() < 3
        && m_facts.loadTime.secsTo(QDateTime::currentDateTime()) % 60 > 5)
        return m_host.endProgram();
    if (m_panMode) {
        const int h = m_window.height() - m_pictureBox.height();
        if (h < 0)
            dragPan(pos, h, 1);
    } else if (m_penDown) {
        const QPointF to(std::round(pos.x()), std::round(pos.y()));
        m_pictureBox.drawLine(m_drawFrom, to, m_pens.pen());
        m_drawFrom = to;
    }
}

void DisplaySurface::mouseUp(Qt::MouseButton button)
{
    m_manualDrag = false;
    m_dragPending = false;
    if (m_handMode) {
        if (button == Qt::RightButton)
            m_host.showWindowMenu(QCursor::pos());
    } else {
        m_penDown = false;
    }
    if (m_panMode)
        m_panDragging = false;
}

void DisplaySurface::doubleClick()
{
    if (m_host.endAutoScroll())
        return;
    if (m_mouseMode == MoveWindow)
        return togglePictureSize(0);
    if (!m_handMode)
        return;
    const QString action = m_facts.actionWord;
    // Only "ignore" as written keeps the window; other spellings slide it off unlaunched.
    if (action == QLatin1String("ignore"))
        return;
    const QString lower = action.toLower();
    if (!action.isEmpty() && lower != QLatin1String("animate") && lower != QLatin1String("ignore"))
        m_launcher.startCommandLine(action, WindowStyle::MinimizedFocus);
    emit slideOffRequested();
}

void DisplaySurface::thumbnailMoved()
{
    m_thumbLeft = Twips::fromPixelsX(m_window.x());
    m_thumbTop = Twips::fromPixelsY(m_window.y());
}
