#include "app/MirrorWindow.h"

#include "app/About.h"
#include "base/Captions.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "config/ShareIni.h"
#include "platform/Clock.h"
#include "platform/Instances.h"
#include "platform/ProcessLauncher.h"
#include "sysinfo/SystemInfo.h"
#include "web/WebClient.h"
#include "window/Artwork.h"
#include "base/FileHelpers.h"
#include "window/ImageBox.h"
#include "base/PictureDecoder.h"
#include "window/PictureView.h"
#include "base/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QScreen>

MirrorWindow::MirrorWindow(MirrorServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_services(std::move(services)),
      m_picture1(new PictureView(this)),
      m_image1(new ImageBox(this)),
      m_dragText(new QLabel(m_picture1)),
      m_playSlide(new QLabel(m_picture1)),
      m_slideshow(m_state, *this),
      m_surface(m_state, *this, *m_picture1, *m_image1, m_picTemp, m_slideshow, *this),
      m_behaviours(m_state, *this, *m_picture1, *m_image1, m_slideshow, m_surface),
      m_loader(m_state, *this),
      m_navigator(m_state, *this, m_services.launcher),
      m_commands(*this),
      m_programs(m_services.launcher, m_services.system),
      m_keys(m_state, m_commands, m_programs)
{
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
    m_playSlide->setPixmap(QPixmap::fromImage(Artwork::playSign()));
    m_playSlide->setGeometry(0, 0, Twips::toPixelsX(360), Twips::toPixelsY(360));
    m_playSlide->hide();
    m_web = std::make_unique<MirrorWeb>(
        *this, m_services.web,
        TemplateVariables(m_services.clock, m_services.random, m_services.settings, m_services.system,
                          m_services.sites, m_services.web));
    m_lists = std::make_unique<MirrorLists>(*this);
    setAcceptDrops(true);
    wireMouse();
    qApp->installEventFilter(this);
}

MirrorWindow::~MirrorWindow()
{
    qApp->removeEventFilter(this);
}

void MirrorWindow::wireMouse()
{
    auto down = [this](QMouseEvent *e) { m_surface.mouseDown(e->button(), e->position()); };
    auto move = [this](QMouseEvent *e) { m_surface.mouseMove(e->buttons(), e->position()); };
    auto up = [this](QMouseEvent *e) { m_surface.mouseUp(e->button()); };
    m_picture1->mouse = {down, move, up, [this](QMouseEvent *) { m_surface.doubleClick(); }};
    m_image1->mouse = {down,
                       [this, move](QMouseEvent *e) {
                           move(e);
                           m_surface.imageMoved();
                       },
                       up, [this](QMouseEvent *) { m_surface.TogglePicSize(0); }};
    m_picture1->resized = [this] { m_surface.picture1Resized(); };
}

bool MirrorWindow::Load(const QString &commandLine)
{
    StartupServices services{m_services.settings, m_services.system, m_services.clock,
                             [this](const QString &address) { return m_services.web.GetWebText(address); },
                             m_services.sites};
    m_startup = std::make_unique<Startup>(services, *this, m_state, m_services.program);
    return m_startup->Load(commandLine) == Startup::Outcome::Run;
}

// ---- Shared

void MirrorWindow::FitWindow()
{
    m_surface.FitWindow();
}

void MirrorWindow::CenterForm()
{
    m_surface.CenterForm();
}

void MirrorWindow::Back_Click()
{
    m_navigator.Back_Click();
}

void MirrorWindow::Forward_Click()
{
    m_navigator.Forward_Click();
}

void MirrorWindow::GetPictureURL(const QString &source)
{
    m_loader.GetPictureURL(source);
}

std::optional<QString> MirrorWindow::FillVariables(const QString &text)
{
    return m_web->FillVariables(text);
}

bool MirrorWindow::GetWebJpeg(QString &address)
{
    return m_web->GetWebJpeg(address);
}

void MirrorWindow::showWindow(bool visible)
{
    setVisible(visible);
}

void MirrorWindow::AnimateExit(bool animate)
{
    m_behaviours.AnimateExit(animate);
}

qint32 MirrorWindow::GetIdleSeconds()
{
    return m_services.system.GetIdleSeconds();
}

// ---- Navigation and picture hosts

void MirrorWindow::SlideContent(int)
{
    // Placeholder: slide transitions come with the slideshow's transitions.
}

QString MirrorWindow::splashAddress() const
{
    return m_services.sites.product + QLatin1String(WebPath::Splash);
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

void MirrorWindow::DrawSetup()
{
    m_state.penWidth = 2;
    m_state.penColourIndex = 0;
}

void MirrorWindow::ReflectURL(const QString &, const QString &, bool, bool)
{
    // Placeholder: web page snapshots are not made yet.
}

void MirrorWindow::ReflectURLList(const QString &, const QString &, bool, bool)
{
    // Placeholder: web page snapshots are not made yet.
}

void MirrorWindow::SaveContentList()
{
    m_lists->sources().SaveContentList();
}

void MirrorWindow::ContentCopy()
{
    m_lists->sources().ContentCopy();
}

QString MirrorWindow::GetSendToFileList(const QString &text)
{
    return ListSources::GetSendToFileList(text);
}

void MirrorWindow::PasteURL(QString &text)
{
    m_lists->sources().PasteURL(text);
}

bool MirrorWindow::LoadImages(const QString &pattern, bool subFolders)
{
    return m_lists->sources().LoadImages(pattern, subFolders);
}

void MirrorWindow::LoadImagePlayList(const QString &file, const QString &text)
{
    m_lists->sources().LoadImagePlayList(file, text);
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
        m_slideshow.timer1().start();
    else
        m_slideshow.timer1().stop();
}

void MirrorWindow::StartSlideShow()
{
    m_slideshow.StartSlideShow();
}

void MirrorWindow::finishWindow(int mouseModeOption)
{
    m_picture1->setToolTip(QStringLiteral("Red"));
    WindowBehaviours::SetTopMostWindow(*this, true);
    if (m_state.posXPx != 0 && m_state.posYPx != 0) {
        move(Twips::toPixelsX(Twips::fromPixelsX(m_state.posXPx)), Twips::toPixelsY(Twips::fromPixelsY(m_state.posYPx)));
    } else {
        CenterForm();
        if (x() < 0)
            move(0, 0);
    }
    if (Twips::fromPixelsX(width()) + 120 <= Twips::fromPixelsX(screenSizePx().width()))
        m_state.handMode = !m_state.handMode;
    if (m_state.handMode) {
        setCursor(Artwork::hand());
        m_surface.StartWindowDrag(Qt::LeftButton);
    }
    if (mouseModeOption >= 1)
        m_surface.ToggleMode(0);
    if (mouseModeOption >= 2)
        m_surface.ToggleMode(0);
    if (mouseModeOption == 3) {
        m_surface.ToggleMode(3);
        m_state.panMode = true;
        m_state.handMode = false;
    }
}

// ---- Surface and slideshow hosts

void MirrorWindow::endProgram()
{
    QCoreApplication::exit(0);
}

void MirrorWindow::refreshCaption()
{
    setCaption(ShowCaption(m_state.content.current().source));
}

void MirrorWindow::stopAutoScroll()
{
    m_state.autoScroll = false;
    m_slideshow.timer1().setInterval(Slideshow::IdleInterval);
    m_slideshow.timer1().stop();
}

void MirrorWindow::startAction(const QString &commandLine)
{
    m_services.launcher.startCommandLine(commandLine, WindowStyle::MinimizedFocus);
}

void MirrorWindow::showWindowMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Thumbnail"), this, [this] { m_surface.TogglePicSize(0); });
    menu.addAction(QStringLiteral("Hide to Logo"), this, [this] { m_behaviours.ToggleHide(); });
    menu.addAction(QStringLiteral("Translucent"), this, [this] { m_behaviours.ToggleTransparency(); });
    QAction *top = menu.addAction(QStringLiteral("Always on Top"), this, [this] { m_behaviours.ToggleOnTop(); });
    top->setCheckable(true);
    top->setChecked(m_state.topMost);
    menu.addAction(QStringLiteral("Centre"), this, [this] { CenterForm(); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close"), this, [this] { close(); });
    menu.exec(globalPos);
}

void MirrorWindow::FollowInfoWindow()
{
    // Placeholder: the flag window comes with region and locale.
}

void MirrorWindow::RefreshFeed()
{
    if (m_state.feedMode)
        GetWebContent(m_state.keyword);
}

void MirrorWindow::showPlaySlide(bool shown)
{
    m_playSlide->setVisible(shown);
}

int MirrorWindow::pictureTop() const
{
    return m_picture1->y();
}

int MirrorWindow::pictureHeight() const
{
    return m_picture1->height();
}

int MirrorWindow::windowHeight() const
{
    return height();
}

void MirrorWindow::setPictureTop(int top)
{
    m_picture1->move(m_picture1->x(), top);
}

// ---- Clones

void MirrorWindow::CloneMirror()
{
    MirrorWindow *first = m_firstWindow ? m_firstWindow : this;
    ++first->iClones;
    auto *clone = new MirrorWindow(m_services, this);
    clone->setAttribute(Qt::WA_DeleteOnClose);
    clone->m_firstWindow = first;
    clone->m_state.isClone = true;
    if (!clone->Load(QString())) {
        clone->deleteLater();
        return;
    }
    clone->SetClone(true, m_state.content.current().source);
    clone->show();
}

void MirrorWindow::SetClone(bool bClone, const QString &sURL)
{
    m_state.isClone = bClone;
    m_state.content.reset(sURL);
    GetPictureURL(sURL);
    FitWindow();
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
    if (m_state.isClone) {
        if (m_firstWindow)
            --m_firstWindow->iClones;
        return;
    }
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
    const KeySeen seen{key->timestamp(), key->nativeScanCode(), key->key()};
    if (seen == m_lastKey)
        return false;
    m_lastKey = seen;
    m_commands.startKey();
    m_keys.handleKeyEvent(*key);
    return false;
}

void MirrorWindow::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void MirrorWindow::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction action = ListSources::OLEDragOver(event->mimeData()->hasImage(), event->possibleActions());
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
    m_lists->sources().OLEDragDrop(paths, bitmap);
}

void MirrorWindow::closeEvent(QCloseEvent *event)
{
    Unload();
    event->accept();
}
