#pragma once
#include "window/MouseRelay.h"

#include "base/StagedDecode.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The display surface: shows its picture from the top-left corner on black. It takes the
// size of each picture it is given; the window may size it otherwise afterwards. Strokes
// are drawn into the picture itself, so a repaint keeps them.
//
// The window is as large as the picture, often far larger than the screen: only what
// the screen shows is painted, and a staged picture shows its on-screen part before the
// whole has decoded. Everything that uses the picture itself waits for the whole.
class PictureView final : public QWidget {
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setPicture(QImage picture);
    // Takes the staged picture's size now and its pixels as they come.
    void setStagedPicture(StagedDecode staged);
    // The whole picture; waits for a staged one to finish. Its device pixel ratio is the
    // screen's, so it paints one pixel to a screen pixel at its device-independent size.
    const QImage &picture() const;
    // Screen pixels to one unit of the window's geometry (above 1 on a scaled desktop).
    double pixelRatio() const;
    // The control's size for a picture of so many pixels.
    QSize unitsFor(QSize pixels) const;
    bool wholePictureReady() const { return !m_staged; }
    // Fills the control with the source scaled to its present size.
    void paintScaled(const QImage &source);
    void drawLine(QPointF from, QPointF to, const QPen &pen);

    MouseRelay mouse;
    std::function<void()> resized;
    // Called after each paint while set.
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The part of the control on some screen, in the control's coordinates.
    QRect onScreen() const;
    bool paintingToWindow(const QPainter &painter) const;
    void finishStaged() const;
    void dropStaged();
    // Shows the whole picture once it has decoded, without waiting for the next paint.
    void watchWholeDecode();
    // What was left unpainted off the screen is painted when it may have come into view.
    void repaintRevealed();

    // The staged picture is finished lazily, from const readers too.
    mutable QImage m_picture;
    mutable std::optional<StagedDecode> m_staged;
    mutable QImage m_part;
    mutable QRect m_partRect;
    mutable std::shared_ptr<int> m_stagedToken;
    bool m_leftOffScreen = false;
    bool m_watchingWindow = false;
};
