#pragma once
#include "window/MouseRelay.h"

#include <QImage>
#include <QWidget>

// The picture control of the thumbnail and logo views: stretches its picture to its size,
// or (not stretching) takes the picture's own size and shows it from the top-left corner.
class ImageBox final : public QWidget {
public:
    explicit ImageBox(QWidget *parent = nullptr);
    void setStretch(bool stretch) { m_stretch = stretch; update(); }
    bool stretch() const { return m_stretch; }
    void setPicture(QImage picture);
    const QImage &picture() const { return m_picture; }

    MouseRelay mouse;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};
