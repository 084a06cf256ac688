#pragma once
#include <QImage>
#include <QWidget>

// The display surface: shows one picture at 1:1 from the top-left corner on black.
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
