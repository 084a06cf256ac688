#include "app/MirrorWindow.h"

#include "window/PictureView.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

MirrorWindow::MirrorWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_view(new PictureView(this))
{
    setWindowTitle(QStringLiteral("Korva Dovodi"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
}

bool MirrorWindow::showPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    m_view->setPicture(std::move(image));
    resize(m_view->size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    return true;
}
