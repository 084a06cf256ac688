#pragma once
#include "content/Slideshow.h"

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QPoint>

struct StartupFacts;
class Navigator;
class Pens;
class QWidget;
class PictureView;
class ImageBox;
class SystemInfo;
class ProcessLauncher;
class StagedDecode;

// What the keys ask of the display surface.
class ViewCommands {
public:
    virtual ~ViewCommands() = default;
    virtual int mouseMode() const = 0;
    virtual bool handMode() const = 0;
    virtual bool colourLocked() const = 0;
    virtual bool picturePannable() const = 0;
    // The picture's top inside the window, in pixels (auto-scroll moves it).
    virtual int pictureTop() const = 0;
    virtual void fitWindow() = 0;
    virtual void centreWindow() = 0;
    virtual void zoomStep() = 0;
    virtual void togglePictureSize(int view) = 0;
    virtual void stepMouseMode(int mode) = 0;
    virtual void enterPanMode() = 0;
    virtual void nudgeFixedSize(int dw, int dh, int keepWider, int keepTaller) = 0;
    // The pen keys; true for Esc, which ends the program.
    virtual bool penKey(int key, bool firstStickerHidden) = 0;
    virtual void toggleColourLock() = 0;
};

// What the display surface asks of the rest of the window.
class SurfaceHost {
public:
    virtual ~SurfaceHost() = default;
    virtual void endProgram() = 0;
    virtual void refreshCaption() = 0;
    // Ends auto-scroll when it runs; false when it did not.
    virtual bool endAutoScroll() = 0;
    virtual void showWindowMenu(const QPoint &globalPos) = 0;
};

// The picture on show and how the window fits, zooms and pans it; the thumbnail and logo
// views; and the mouse modes: draw, move the window, pan the picture. It tells the others
// when the picture leaves the normal view and when it comes back.
class DisplaySurface final : public QObject, public ViewCommands, public ScrollSurface {
    Q_OBJECT
public:
    enum MouseMode { NoMode = 0, Draw = 1, MoveWindow = 2, Pan = 3 };
    enum View { Normal = 0, Thumbnail = 1, Logo = 2 };

    // The launcher starts the click's action word.
    DisplaySurface(const StartupFacts &facts, Navigator &navigator, Pens &pens, SystemInfo &system,
                   ProcessLauncher &launcher, QWidget &window, PictureView &pictureBox, ImageBox &thumbnailBox,
                   SurfaceHost &host);

    void fitWindow() override;
    // The window's resize: a size other than the last fit gave (the user's or the window
    // manager's) is fitted; the echo of the fit's own resize is not.
    void windowResized();
    void centreWindow() override;
    // Z: small pictures grow by a quarter, large ones shrink; the fifth step restores.
    void zoomStep() override;
    // M: normal, thumbnail, logo in turn; a view number other than 0 goes straight there.
    void togglePictureSize(int view) override;
    // B: draw, move the window, pan in turn; a mode number other than 0 goes straight there.
    void stepMouseMode(int mode) override;
    // P: panning, when the picture is larger than the window.
    void enterPanMode() override;
    // The pan start option pans whether or not the picture needs it yet.
    void startInPanMode();
    bool picturePannable() const override;
    int mouseMode() const override { return m_mouseMode; }
    bool handMode() const override { return m_handMode; }
    bool panMode() const { return m_panMode; }
    int view() const { return m_view; }
    bool thumbnailOrLogoShown() const;
    // The record of the thumbnail's place, and where the full view returns to.
    void rememberNormalPlace();
    void moveToThumbnailPlace();
    void restoreNormalPlace();
    void setView(View view) { m_view = view; }

    // The fixed window size of "wh=" in screen pixels; none while either is 0.
    void setFixedSizePx(double width, double height);
    // Where the start puts the window: the place of "xy=" in screen pixels, else the centre
    // of the screen (never left of it).
    void placeAtStart();
    // Shift+arrows: the window grows or shrinks by a pixel and keeps that size. Shift+Up
    // widens as Shift+Right does and then keeps the height one pixel lower: users rely on it.
    void nudgeFixedSize(int dw, int dh, int keepWider, int keepTaller) override;

    // The pen keys act on the pen and show it in the cursor at once.
    bool penKey(int key, bool firstStickerHidden) override;
    // The colour lock works in draw mode only.
    void toggleColourLock() override;
    bool colourLocked() const override;

    void setHandMode(bool on);
    // A press of the left button that moves the window once the pointer moves on with the
    // button held. The window keeps its offset from where the button went down: by the
    // time the press is handled, a quick hand may have moved the mouse on.
    void startWindowDrag(Qt::MouseButton button, QPoint pressedAt = QCursor::pos());
    // The pointer moved: starts the move when it has gone far enough from the press (the
    // window manager's move, else the window follows the pointer itself while the button
    // is held). False when no move runs.
    bool followWindowDrag();
    // The hand as the mouse icon, as when the window is grabbed.
    void showHandIcon();
    void setPictureTop(int top) override;
    int pictureTop() const override;
    int pictureHeight() const override;
    int windowHeight() const override;

    // The picture as loaded, kept while it is zoomed so each step scales the original.
    void setPicture(QImage &&picture);
    // A picture far larger than the screen, shown from its on-screen part first.
    void setStagedPicture(StagedDecode &&staged);
    void keepLoadedCopy();
    void dropLoadedCopy();
    QSize pictureSizeTwips() const;

    // The mouse on the picture (positions in the picture's own pixels).
    void mouseDown(Qt::MouseButton button, QPointF pos, QPoint globalPos = QCursor::pos());
    void mouseMove(QPointF pos);
    void mouseUp(Qt::MouseButton button);
    void doubleClick();
    // The thumbnail remembers where the user dragged it.
    void thumbnailMoved();
    void pictureBoxResized();
    // Refreshes the mouse icon and the tooltip of the pen.
    void showPen();

    // A picture that arrived after its fit (a download): the first one centres the window
    // once more unless a place was given, and a kiosk centres every one.
    void placeLatePicture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A fit ran: the window took the picture's size (or the fixed one).
    void fitted();
    void pictureSizeChanging(int nextView);
    void normalViewRestored();
    // The click's action word has run: the window slides off and closes.
    void slideOffRequested();

private:
    void setWindowSizePx(int width, int height);
    // The window manager moves the window from the press on; false where none does.
    bool startSystemMove();
    void moveWindowTwips(int left, int top);
    // The mouse icon (hand or pencil) shows only while the pointer is the custom one; the
    // four-way arrow of moving and panning hides it, though the pen keys still change it.
    void setIcon(const QCursor &icon);
    void useCustomPointer();
    void useArrowPointer();
    void paintZoomed();
    void dragPan(QPointF pos, int minTopPx, int maxTopPx);

    const StartupFacts &m_facts;
    Navigator &m_navigator;
    Pens &m_pens;
    SystemInfo &m_system;
    ProcessLauncher &m_launcher;
    QWidget &m_window;
    PictureView &m_pictureBox;
    ImageBox &m_thumbnailBox;
    SurfaceHost &m_host;
    QImage m_loadedCopy;
    QCursor m_icon;
    bool m_customPointer = true;

    double m_fixedWidthPx = 0;
    double m_fixedHeightPx = 0;
    bool m_firstFit = true;
    bool m_waitingForFirstPicture = false;
    quint8 m_mouseMode = NoMode;
    bool m_handMode = false;
    bool m_panMode = false;
    bool m_panDragging = false;
    QPointF m_panStart;
    bool m_penDown = false;
    QPointF m_drawFrom;
    int m_view = Normal;
    int m_fullLeft = 0;
    int m_fullTop = 0;
    int m_thumbLeft = 0;
    int m_thumbTop = 0;
    // A press that moves the window once the pointer moves on with the button held.
    bool m_dragPending = false;
    QPoint m_dragFrom;
    // Without a window manager to move the window, the window follows the mouse itself.
    bool m_manualDrag = false;
    QPoint m_dragOffset;
    bool m_fitting = false;
    QSize m_ownSizePx; // the size the surface last gave the window
    // The surface itself is moving the window to a kept place.
    bool m_placing = false;
};
