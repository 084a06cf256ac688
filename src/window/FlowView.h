#pragma once
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// The stage of a slide transition: a cover over the whole window that paints the picture on
// show and the incoming one side by side, both in the same paint, so they always move
// together. It lets the mouse through to the picture beneath.
class FlowView final : public QWidget {
public:
    explicit FlowView(QWidget *window);

    // The incoming picture; a web picture may arrive after the transition has started.
    // It is painted one pixel to a screen pixel, as the picture box paints.
    void setIncoming(QImage picture);
    const QImage &incoming() const { return m_incoming; }
    // The first frame: 'current' is the picture box as it looks, with what is drawn on it,
    // taken from 'origin' in the window.
    void begin(QPixmap current, QPoint origin);
    bool begun() const { return m_begun; }
    void place(QPoint currentShift, QPoint incomingPos);
    // The cover goes and lets go of both pictures.
    void end();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_current;
    QImage m_incoming;
    QPoint m_origin;
    QPoint m_shift;
    QPoint m_incomingPos;
    bool m_begun = false;
};
