#pragma once
#include "window/MouseRelay.h"

#include <QImage>
#include <QWidget>

#include <functional>

// The display surface: shows its picture from the top-left corner on black. It takes the
// size of each picture it is given; the window may size it otherwise afterwards. Strokes
// are drawn into the picture itself, so a repaint keeps them.
class PictureView final : public QWidget {
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setPicture(QImage picture);
    const QImage &picture() const { return m_picture; }
    // Fills the control with the source scaled to its present size.
    void paintScaled(const QImage &source);
    void drawLine(QPointF from, QPointF to, const QPen &pen);

    MouseRelay mouse;
    std::function<void()> resized;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QImage m_picture;
};
