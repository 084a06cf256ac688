#include "app/MirrorWindow.h"

#include "app/About.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "config/ShareIni.h"
#include "platform/Clock.h"
#include "platform/Instances.h"
#include "platform/ProcessLauncher.h"
#include "sysinfo/SystemInfo.h"
#include "window/FileHelpers.h"
#include "window/PictureDecoder.h"
#include "window/PictureView.h"
#include "window/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScopedValueRollback>

#include <unistd.h>

MirrorWindow::MirrorWindow(MirrorServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_services(std::move(services)),
      m_picture1(new PictureView(this)),
      m_dragText(new QLabel(m_picture1)),
      m_loader(m_state, *this),
      m_navigator(m_state, *this, m_services.launcher)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Korva Dovodi"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    resize(m_picture1->size());

    m_dragText->setText(QStringLiteral("No Text"));
    m_dragText->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_dragText->setAttribute(Qt::WA_TranslucentBackground);
    m_dragText->hide();

    m_timer1.setInterval(1000);
}

MirrorWindow::~MirrorWindow() = default;

bool MirrorWindow::Load(const QString &commandLine)
{
    StartupServices services{m_services.settings, m_services.system, m_services.clock, m_services.GetWebText,
                             m_services.sites};
    m_startup = std::make_unique<Startup>(services, *this, m_state, m_services.program);
    return m_startup->Load(commandLine) == Startup::Outcome::Run;
}

// ---- Display surface and sizing

QSize MirrorWindow::windowSizeTwips() const
{
    return {Twips::fromPixelsX(width()), Twips::fromPixelsY(height())};
}

void MirrorWindow::sizeWindowTwips(int widthTwips, int heightTwips)
{
    resize(qMax(1, Twips::toPixelsX(widthTwips)), qMax(1, Twips::toPixelsY(heightTwips)));
}

void MirrorWindow::FitWindow()
{
    // Fitting resizes the window, whose resize runs the fit again: once is enough.
    if (m_fitting)
        return;
    QScopedValueRollback guard(m_fitting, true);
    m_picture1->move(0, 0);
    if (m_state.fixedWidthPx > 0 && m_state.fixedHeightPx > 0)
        sizeWindowTwips(Twips::fromPixelsX(m_state.fixedWidthPx), Twips::fromPixelsY(m_state.fixedHeightPx));
    else
        resize(m_picture1->size());
    if ((m_state.posXPx == 0 || m_state.posYPx == 0) && m_state.firstLoad) {
        CenterForm();
        m_state.windowTag = QStringLiteral("FirstLoad");
        m_state.firstLoad = false;
    }
}

void MirrorWindow::CenterForm()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

// ---- Navigation and picture hosts

void MirrorWindow::GetPictureURL(const QString &source)
{
    m_loader.GetPictureURL(source);
}

void MirrorWindow::SlideContent(int)
{
    // Placeholder: slide transitions come with the slideshow; until then a step just shows.
}

QString MirrorWindow::splashAddress() const
{
    return m_services.sites.product + QLatin1String(WebPath::Splash);
}

std::optional<QString> MirrorWindow::FillVariables(const QString &text)
{
    return text; // Placeholder: template variables are not expanded yet.
}

bool MirrorWindow::GetWebJpeg(QString &)
{
    // Placeholder: web pictures are not downloaded yet; the load ends as a failed one.
    m_state.pictureReady = true;
    showWindow(true);
    return false;
}

void MirrorWindow::setPicture(QImage &&picture)
{
    m_picture1->setPicture(std::move(picture));
}

QSize MirrorWindow::pictureSizeTwips() const
{
    return {Twips::fromPixelsX(m_picture1->width()), Twips::fromPixelsY(m_picture1->height())};
}

void MirrorWindow::keepLoadedCopy()
{
    m_picTemp = m_picture1->picture();
}

void MirrorWindow::dropLoadedCopy()
{
    m_picTemp = QImage();
}

void MirrorWindow::showWindow()
{
    showWindow(true);
}

void MirrorWindow::hideDragText()
{
    m_dragText->hide();
}

void MirrorWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MirrorWindow::LoadMirrorPic(const QString &)
{
    // Placeholder: the flag window comes with region and locale.
}

// ---- Start-up host

void MirrorWindow::showInformation(const QString &title, const QString &text)
{
    QMessageBox::information(isVisible() ? this : nullptr, title, text);
}

void MirrorWindow::About()
{
    AboutFacts facts;
    facts.version = m_services.program.version;
    facts.siteAddress = m_services.sites.product;
    facts.currentIndex = m_state.content.currentIndex;
    facts.lastIndex = m_state.content.lastIndex;
    facts.mainVersion = m_services.settings.value(QLatin1String(Setting::Version));
    facts.programFolder = m_services.program.folder();
    facts.commandLine = m_startup ? m_startup->commandLine() : QString();
    facts.geometryPx = geometry();
    facts.processId = QCoreApplication::applicationPid();
    facts.windowId = winId();
    facts.isClone = m_state.isClone;
    facts.runningDays = double(m_state.loadTime.msecsTo(m_services.clock.now())) / 86400000.0;
    facts.source = m_state.content.current().source;
    const AboutText about = ::About(facts);
    QMessageBox::information(isVisible() ? this : nullptr, about.title, about.text);
}

QString MirrorWindow::askRegion(const QString &)
{
    return {}; // Placeholder: the region list window comes with region and locale.
}

bool MirrorWindow::otherInstanceRunning()
{
    return ::otherInstanceRunning();
}

QSize MirrorWindow::screenSizePx() const
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

void MirrorWindow::showWindow(bool visible)
{
    setVisible(visible);
}

void MirrorWindow::DrawSetup()
{
    // Placeholder: pens come with drawing; strokes use the starting pen until then.
}

void MirrorWindow::ReflectURL(const QString &, const QString &, bool, bool)
{
    // Placeholder: web page snapshots are not made yet.
}

void MirrorWindow::ReflectURLList(const QString &, const QString &, bool, bool)
{
    // Placeholder: web page snapshots are not made yet.
}

QString MirrorWindow::GetSendToFileList(const QString &)
{
    return {}; // Placeholder: file lists come with the list sources.
}

void MirrorWindow::PasteURL(QString &)
{
    // Placeholder: pasting comes with the list sources.
}

bool MirrorWindow::LoadImages(const QString &, bool)
{
    return false; // Placeholder: folder patterns come with the list sources.
}

void MirrorWindow::LoadImagePlayList(const QString &, const QString &)
{
    // Placeholder: playlists come with the list sources.
}

void MirrorWindow::Back_Click()
{
    m_navigator.Back_Click();
}

bool MirrorWindow::LoadPictureGdip(const QString &path)
{
    QImage picture;
    if (!PictureDecoder::loadOverBackground(path, PictureLoader::White, picture))
        return false;
    setPicture(std::move(picture));
    return true;
}

void MirrorWindow::showTextCaption(const QString &text)
{
    m_dragText->setText(text);
    m_dragText->adjustSize();
    QImage watermark;
    PictureDecoder::loadStandard(ShareIni(m_services.settings).GetWatermark(), watermark);
    setPicture(std::move(watermark));
    m_dragText->show();
    m_picture1->resize(m_dragText->width() + Twips::toPixelsX(1000), m_dragText->height() + Twips::toPixelsY(500));
    FitWindow();
}

QString MirrorWindow::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool MirrorWindow::showClipboardBitmap()
{
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    setPicture(std::move(image));
    FitWindow();
    return true;
}

void MirrorWindow::GetWebContent(const QString &)
{
    // Placeholder: the keyword content service is not connected yet.
}

void MirrorWindow::GrabDesktop(const QString &)
{
    // Placeholder: desktop capture is not built yet.
}

void MirrorWindow::keywordPanelStart()
{
    // Placeholder: the keyword panel comes with the keyword content service.
}

void MirrorWindow::enableTimer1(bool on)
{
    if (on)
        m_timer1.start();
    else
        m_timer1.stop();
}

void MirrorWindow::StartSlideShow()
{
    // Placeholder: the slideshow is not built yet.
}

void MirrorWindow::finishWindow(int)
{
    m_picture1->setToolTip(QStringLiteral("Red"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (m_state.posXPx != 0 && m_state.posYPx != 0) {
        move(int(m_state.posXPx), int(m_state.posYPx));
    } else {
        CenterForm();
        if (x() < 0)
            move(0, 0);
    }
}

// ---- Life cycle

void MirrorWindow::GotFocus()
{
    m_state.mirrorId = QString::number(QCoreApplication::applicationPid());
    m_services.settings.setValue(QLatin1String(Setting::MirrorId), m_state.mirrorId);
}

void MirrorWindow::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_state.isClone)
        return;
    const QString me = QString::number(QCoreApplication::applicationPid());
    if (m_services.settings.value(QLatin1String(Setting::MirrorId)) == me) {
        m_services.settings.setValue(QLatin1String(Setting::MirrorId), QString());
        ProcessMirrorCommand(QStringLiteral("EXIT"));
    }
}

void MirrorWindow::ProcessMirrorCommand(const QString &verb)
{
    if (verb == QLatin1String("EXIT")) {
        QFile::remove(ProductPaths::inShare(m_services.settings, QLatin1String(ShareFile::CommandFolder)) + u'/'
                      + m_state.mirrorId + QLatin1String(".txt"));
    }
}

bool MirrorWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        GotFocus();
    return QWidget::event(event);
}

// The window refits whenever its size changes, the first show included.
void MirrorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitWindow();
}

void MirrorWindow::closeEvent(QCloseEvent *event)
{
    Unload();
    event->accept();
}

void MirrorWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Right:
        m_navigator.Forward_Click();
        break;
    case Qt::Key_Left:
        m_navigator.Back_Click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
