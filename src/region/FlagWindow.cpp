/*
 * A small frameless, always-on-top window shows one flag picture, read from a local file or found
 * through the flag service, whose reply is an address that KorvaPix downloads in the background.
 * FlagWindowOwner builds that window on demand and parents it to the picture window. It feeds the
 * window the first two letters of the current source's file name and moves it to the picture
 * window's position on every Move event. Closing the flag window deletes it, which nulls the
 * owner's QPointer, and its closed signal stops the following. Only after showFlagWindow has run
 * do later pictures change the flag.
 */
#include "region/FlagWindow.h"

#include "region/RegionLog.h"

#include "base/FileHelpers.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "web/KorvaPix.h"
#include "web/WebClient.h"
#include "window/WindowBehaviours.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>

namespace {
// The two flags the window starts with; the second, when there, replaces the first.
const char *const StartFlags[] = {"United_States_of_America.jpg", "Jamaica.jpg"};
// Applied through setWindowAlpha each time showFlagWindow shows the window.
constexpr int FlagAlpha = 70;
} // namespace

FlagWindow::FlagWindow(WebClient &web, QString flagService, QString flagsFolder, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_web(web),
      m_flagService(std::move(flagService)), m_image(new QLabel(this)), m_download(new KorvaPix(this))
{
    // Closing destroys the window, so the owner's QPointer turns null and the next showFlagWindow
    // builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korva Dovodi Info"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    // Lets eventFilter see clicks on the picture label, which covers most of the window.
    m_image->installEventFilter(this);
    // These signals are connected before the start flags load below, so a download started by that
    // loop still reaches showPicture.
    connect(m_download, &KorvaPix::downloadComplete, this,
            [this] { showPicture(KorvaPix::decodePicture(m_download->bytes())); });
    connect(m_download, &KorvaPix::downloadFailed, this, [](qint32, const QString &error) {
        qCInfo(regionLog).noquote() << "the flag did not arrive:" << error;
    });
    // Each name goes through loadMirrorPic in order, so a later flag that exists replaces the
    // earlier one.
    for (const char *name : StartFlags)
        loadMirrorPic(flagsFolder + u'/' + QLatin1String(name));
}

FlagWindow::~FlagWindow() = default;

void FlagWindow::loadMirrorPic(const QString &name)
{
    if (!name.isEmpty() && QFileInfo(name).isFile()) {
        showPicture(QImage(name));
    } else {
        // The name goes into the query as one value: characters of a file name such as "&"
        // or "#" cannot add keys of their own.
        const QString query = QString::fromLatin1(QUrl::toPercentEncoding(name));
        // The reply text, trimmed, is taken as the picture address.
        QString address = m_web.fetchText(m_flagService + QLatin1String(WebPath::Flag) + query).trimmed();
        // Asks for the small rendition of the same flag instead of the tiny one.
        address.replace(QLatin1String("flags_tiny"), QLatin1String("flags_small"));
        m_lastAddress = address;
        // An empty reply starts no download, so the previous picture stays.
        if (!address.isEmpty())
            m_download->startDownload(address);
    }
    // On the download path this still sizes to the old picture; showPicture resizes again when the
    // bytes arrive.
    takeImageSize();
}

void FlagWindow::showPicture(const QImage &picture)
{
    m_image->setPixmap(QPixmap::fromImage(picture));
    // The label must take the pixmap's size before takeImageSize copies it to the window.
    m_image->adjustSize();
    takeImageSize();
}

void FlagWindow::takeImageSize()
{
    m_image->move(1, 1);
    // A window of no size cannot be shown; an empty flag leaves a one-pixel dot.
    resize(qMax(1, m_image->width()), qMax(1, m_image->height()));
}

// Esc closes; other keys keep the default handling.
void FlagWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void FlagWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    close();
}

// A button release on the picture closes the window; the event is still passed on, not consumed.
bool FlagWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease)
        close();
    return QWidget::eventFilter(watched, event);
}

void FlagWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the base close, so the owner clears m_mirrorTip and stops moving the window.
    emit closed();
    QWidget::closeEvent(event);
}

FlagWindowOwner::FlagWindowOwner(QWidget &window, WebClient &web, QString flagService,
                                 std::function<QString()> currentSource)
    : m_window(window), m_web(web), m_flagService(std::move(flagService)), m_currentSource(std::move(currentSource))
{
    // Watches the picture window for Move events; see eventFilter.
    m_window.installEventFilter(this);
}

FlagWindowOwner::~FlagWindowOwner()
{
    // The filter is removed first, so no Move event reaches a half-destroyed owner. delete on a
    // null QPointer target does nothing.
    m_window.removeEventFilter(this);
    delete m_flag.data();
}

QString FlagWindowOwner::countryOf(const QString &source)
{
    // Per the helper's flag, the name has no folder or extension; a bare name "JMKingston" gives
    // "JM". An empty source gives "", which loadMirrorPic sends to the service.
    return FileHelpers::fileNameOnly(source, true).left(2);
}

void FlagWindowOwner::showFlagWindow()
{
    if (!m_flag) {
        m_flag = new FlagWindow(m_web, m_flagService,
                                ProductPaths::productFolder() + QLatin1String("/_Flags/Jpg_small"), &m_window);
        // Once closed, the window no longer follows the picture window.
        connect(m_flag, &FlagWindow::closed, this, [this] { m_mirrorTip = false; });
    }
    m_flag->loadMirrorPic(countryOf(m_currentSource()));
    m_mirrorTip = true;
    m_flag->move(m_window.pos());
    m_flag->show();
    WindowBehaviours::setStaysOnTop(*m_flag, true);
    WindowBehaviours::setWindowAlpha(*m_flag, FlagAlpha);
    // Hands the focus back to the picture window after the flag window appears.
    m_window.activateWindow();
    // Stays true, so pictureShown keeps updating the flag whenever a flag window is alive.
    m_flagWindowUsed = true;
}

void FlagWindowOwner::pictureShown()
{
    if (m_flagWindowUsed && m_flag)
        m_flag->loadMirrorPic(countryOf(m_currentSource()));
}

void FlagWindowOwner::followInfoWindow()
{
    if (m_mirrorTip && m_flag)
        m_flag->move(m_window.pos());
}

bool FlagWindowOwner::eventFilter(QObject *watched, QEvent *event)
{
    // Every way the window moves (a drag, the keys, a monitor change) takes the flag along.
    if (watched == &m_window && event->type() == QEvent::Move)
        followInfoWindow();
    // Events are never swallowed; the picture window still gets its own Move handling.
    return QObject::eventFilter(watched, event);
}
