#include "app/MirrorWindow.h"

#include "app/MirrorController.h"
#include "base/ScreenPixels.h"
#include "base/Twips.h"
#include "content/ListSources.h"
#include "platform/ProcessLauncher.h"
#include "window/Artwork.h"
#include "window/FlowView.h"
#include "window/ImageBox.h"
#include "window/PictureLoader.h"
#include "window/PictureView.h"
#include "window/ProgressLine.h"
#include "window/SaveStrip.h"
#include "window/SurfaceWarmUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>

MirrorWindow::MirrorWindow(const MirrorServices &services, WindowRegistry &registry, bool isClone)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Korva Dovodi"));
    // Started by another window as a carbon copy: that window keeps the focus. Read once, so
    // programs this one starts do not inherit it.
    static const bool startUnfocused = [] {
        const bool set = qEnvironmentVariableIsSet(StartUnfocusedVariable);
        qunsetenv(StartUnfocusedVariable);
        return set;
    }();
    if (startUnfocused && !isClone)
        setAttribute(Qt::WA_ShowWithoutActivating);
    // A start on one picture knows the window's size already: the part of its drawing
    // surface the screen will show is readied while the rest is built. The first fit centres
    // the window, so of a window larger than the screen that part is its middle.
    const QSize pictureSize = PictureLoader::readAheadSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && !isClone && pictureSize.isValid()) {
        const QSize size = ScreenPixels::toUnits(pictureSize, screen->devicePixelRatio());
        m_surfaceWarmUp = std::make_unique<SurfaceWarmUp>(
            *this, size, ScreenPixels::shownWhenCentred(size, screen->geometry()));
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    auto *pictureBox = new PictureView(this);
    auto *thumbnailBox = new ImageBox(this);
    auto *dragText = new QLabel(pictureBox);
    auto *playSign = new QLabel(pictureBox);
    auto *progress = new ProgressLine(this);
    auto *saveStrip = new SaveStrip(this);
    auto *flowView = new FlowView(this);
    resize(pictureBox->size());

    playSign->setPixmap(QPixmap::fromImage(Artwork::playSign()));
    playSign->setGeometry(0, 0, Twips::toPixelsX(360), Twips::toPixelsY(360));
    playSign->hide();

    m_controller = std::make_unique<MirrorController>(
        services, MirrorWidgets{*this, *pictureBox, *thumbnailBox, *dragText, *playSign, *flowView, *saveStrip, *progress},
        registry, isClone);
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

MirrorWindow::~MirrorWindow()
{
    qApp->removeEventFilter(this);
}

bool MirrorWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_controller->windowActivated();
    return QWidget::event(event);
}

// The window refits whenever its size changes, the first show included.
void MirrorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_controller->surface().windowResized();
}

bool MirrorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!widget || widget->window() != this)
        return false;
    // A key travels up from the focused control through its parents; act on it at its
    // first stop only.
    QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (watched != first)
        return false;
    // A command that waits on the network runs a local event loop, and Qt may hand the key
    // being handled to the window once more from there; one press runs its commands once.
    // Keys sent by other programs all carry the time 0, so equal times alone prove nothing
    // once the key is handled.
    const KeySeen seen{key->timestamp(), key->nativeScanCode(), key->key()};
    if (seen == m_lastKey && (m_handlingKey || seen.timestamp != 0))
        return false;
    m_lastKey = seen;
    QScopedValueRollback handling(m_handlingKey, true);
    m_controller->keyPressed(*key);
    return false;
}

void MirrorWindow::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void MirrorWindow::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction action = ListSources::dropAction(event->mimeData()->hasImage(), event->possibleActions());
    if (action == Qt::IgnoreAction && !event->mimeData()->hasImage()) {
        event->ignore();
        return;
    }
    event->setDropAction(action == Qt::IgnoreAction ? Qt::CopyAction : action);
    event->accept();
}

void MirrorWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    const QImage bitmap = event->mimeData()->hasImage() ? qvariant_cast<QImage>(event->mimeData()->imageData()) : QImage();
    event->acceptProposedAction();
    m_controller->lists().dropFiles(paths, bitmap);
}

void MirrorWindow::closeEvent(QCloseEvent *event)
{
    m_controller->unload();
    event->accept();
}
