#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

class QWidget;
class PictureView;
class ImageBox;
class DisplaySurface;

// What the keys ask of the window behaviours.
class BehaviourCommands {
public:
    virtual ~BehaviourCommands() = default;
    virtual void toggleTransparency() = 0;
    virtual void toggleOnTop() = 0;
    virtual void toggleHide() = 0;
    virtual int monitorCount() const = 0;
    virtual void moveToMonitor(int index) = 0; // 0-based
    virtual void moveWindowBy(int dx, int dy) = 0;
};

// See-through, above others, shrunk to a logo, moved between monitors, and the slide off
// the screen on closing. It tells the others when the window hides and shows again.
class WindowBehaviours final : public QObject, public BehaviourCommands {
    Q_OBJECT
public:
    WindowBehaviours(QWidget &window, PictureView &pictureBox, ImageBox &thumbnailBox, DisplaySurface &surface);

    // Said once at the start, when the program runs as a Wayland client: what such a
    // session does not let a window do.
    static void reportSessionLimits();

    bool onTop() const { return m_onTop; }
    bool translucent() const { return m_translucent; }
    bool hiddenToLogo() const { return m_hideOn; }

    void toggleTransparency() override;
    static bool translucencySupported();
    static QWidget &topLevelOf(QWidget &window);
    static bool setWindowAlpha(QWidget &window, int alpha);
    static bool clearWindowAlpha(QWidget &window);
    static void setStaysOnTop(QWidget &window, bool topmost);
    void setOnTop(bool onTop);
    // Shows or hides the window. During the start a show waits until the window is placed:
    // window managers place a window by the hints it has when it is first shown, and do not
    // all follow a move that comes after.
    void setShown(bool shown);
    // The start has given the window its place and size: a show that waited happens now.
    void startPlaced();
    void toggleOnTop() override;
    void toggleHide() override;
    // Slides the window off the screen, then closes it. Runs once; further calls wait for it.
    void slideOffAndClose();

    // One entry per monitor: handle, left, top, width and height in pixels, joined by ",".
    static QStringList listMonitors();
    static void moveToMonitor(int index, QWidget &window);
    int monitorCount() const override;
    void moveToMonitor(int index) override { moveToMonitor(index, m_window); }
    void moveWindowBy(int dx, int dy) override;

signals:
    void hideToggled(bool hiding);
    void hidden();
    void unhidden();

private:
    void exitStep();

    QWidget &m_window;
    PictureView &m_pictureBox;
    ImageBox &m_thumbnailBox;
    DisplaySurface &m_surface;
    QTimer m_exit;
    QPoint m_exitAt;
    qint16 m_opacityStep = 0;
    bool m_translucent = false;
    bool m_onTop = false;
    bool m_hideOn = false;
    bool m_placed = false;
    bool m_showWhenPlaced = false;
};
