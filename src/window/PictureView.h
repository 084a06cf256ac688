#pragma once
#include <QImage>
#include <QWidget>

// The display surface: shows its picture from the top-left corner on black. It takes the
// size of each picture it is given; the window may size it otherwise afterwards.
class PictureView final : public QWidget {
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setPicture(QImage picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
