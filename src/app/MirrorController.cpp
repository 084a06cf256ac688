/*
 * Builds one mirror window's subsystems and joins them with signals, so that an event in one part
 * (a picture shown, a slideshow running, a page snapshot progressing) reaches the parts that react
 * to it. The object also serves as the callback target that several subsystems are handed as
 * *this: dialogs, captions, start options and window placement. load runs the Startup sequence
 * while holding the settings writes in one batch until the first paint. afterFirstPaint queues
 * work until then. unload and processEnding share one flag, so the window's identity (the MirrorId
 * setting and its command file) is released exactly once.
 */
#include "app/MirrorController.h"

#include "app/About.h"
#include "app/WindowRegistry.h"
#include "base/Captions.h"
#include "base/PictureDecoder.h"
#include "base/Twips.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "config/ShareIni.h"
#include "panels/SearchPanel.h"
#include "platform/Clock.h"
#include "platform/Instances.h"
#include "platform/ProcessLauncher.h"
#include "platform/X11Properties.h"
#include "region/RegionDialog.h"
#include "sysinfo/SystemInfo.h"
#include "web/OnlineUpdate.h"
#include "web/WebClient.h"
#include "window/Artwork.h"
#include "window/FlowView.h"
#include "window/ImageBox.h"
#include "window/PictureView.h"
#include "window/ProgressLine.h"
#include "window/SaveStrip.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <utility>

// Members are built in their declaration order, not the order of this list. Each initializer here
// takes members written before it, so the header must declare them in this order.
MirrorController::MirrorController(MirrorServices services, MirrorWidgets widgets, WindowRegistry &registry,
                                   bool isClone)
    : m_services(std::move(services)), m_widgets(widgets), m_registry(registry),
      m_navigator(m_services.launcher, m_services.settings, m_services.sites.product + QLatin1String(WebPath::Splash)),
      m_surface(m_facts, m_navigator, m_pens, m_services.system, m_services.launcher, widgets.window,
                widgets.pictureBox, widgets.thumbnailBox, *this),
      m_behaviours(widgets.window, widgets.pictureBox, widgets.thumbnailBox, m_surface),
      m_annotations(widgets.pictureBox, widgets.dragText, m_surface),
      m_templates(m_services.clock, m_services.random, m_services.settings, m_services.system, m_services.sites,
                  m_services.web),
      m_webPictures(m_services.web), m_loader(m_navigator, m_surface, widgets.flowView, m_webPictures, *this),
      m_slideshow(m_navigator, m_loader, m_surface, m_services.system, m_services.clock),
      m_flowStage(m_navigator, m_loader, m_surface, widgets.pictureBox, widgets.flowView),
      m_flow(m_navigator, m_flowStage, m_loader, m_services.clock),
      m_saverHold(m_services.screenSaver, QStringLiteral("Korva Dovodi")),
      m_output({m_services.settings, m_services.system, m_services.clock, m_services.launcher,
                m_services.program.folder(), m_services.program.version},
               {widgets.window, widgets.pictureBox, widgets.saveStrip, m_annotations, m_surface, m_pens}, m_navigator),
      m_lists(m_navigator, {m_services.system, m_services.clock, m_services.program.folder()}, *this,
              widgets.saveStrip, m_output),
      m_programs(m_services.launcher, m_services.system),
      m_searchPanel(new SearchPanel({widgets.window, widgets.pictureBox, m_surface, m_lists,
                                     m_services.settings, m_services.system,
                                     m_services.sites.product + QLatin1String(WebPath::Help)})),
      m_flags(widgets.window, m_services.web, m_services.sites.flag, [this] { return m_navigator.currentSource(); }),
      m_offlineStore(m_services.settings, m_services.system, m_services.clock, m_services.web),
      m_listener(m_services.settings),
      m_sharing({m_services.settings, m_services.launcher, m_services.web, m_services.clock}, m_navigator, *this,
                m_facts, m_services.program.path)
{
    // Set after construction; the surface and the other parts already hold references to m_facts,
    // so they see this value.
    m_facts.isClone = isClone;
    // The views pause and resume the slideshow; they do not stop it themselves.
    connect(&m_surface, &DisplaySurface::pictureSizeChanging, &m_slideshow, &Slideshow::pictureSizeChanging);
    connect(&m_surface, &DisplaySurface::normalViewRestored, &m_slideshow, &Slideshow::normalViewRestored);
    connect(&m_behaviours, &WindowBehaviours::hideToggled, &m_slideshow, &Slideshow::hideToggled);
    connect(&m_behaviours, &WindowBehaviours::hidden, &m_slideshow, &Slideshow::hidden);
    connect(&m_behaviours, &WindowBehaviours::unhidden, &m_slideshow, &Slideshow::unhidden);
    // Moves along the list go through the flow transition.
    m_navigator.setTransition(&m_flow);
    // The one way a picture comes on show from the list: the navigator says which, and how.
    connect(&m_navigator, &Navigator::currentShown, this, [this](const QString &source, Navigator::ShowFit fit) {
        // FitOnly skips loading and the flag update, and NoFit skips the fit. Any other value both
        // loads the picture and fits the window to it.
        if (fit != Navigator::ShowFit::FitOnly) {
            m_loader.loadPicture(source);
            m_flags.pictureShown();
        }
        if (fit != Navigator::ShowFit::NoFit)
            m_surface.fitWindow();
    });
    // A removed entry changes what is current, so the caption is rebuilt.
    connect(&m_navigator, &Navigator::entryRemoved, this, &MirrorController::refreshCaption);
    // A running slideshow keeps the desktop awake; stopping, pausing or hiding lets it rest.
    connect(&m_slideshow, &Slideshow::runningChanged, this,
            [this](bool running) { m_saverHold.setHeld(running, QStringLiteral("Slideshow")); });
    // The play sign's visibility follows the slideshow directly.
    connect(&m_slideshow, &Slideshow::playSignShown, &widgets.playSign, &QWidget::setVisible);
    connect(&m_loader, &PictureLoader::captionChanged, &widgets.window, &QWidget::setWindowTitle);
    // The loader decides when the window may first be shown, once it has something to show.
    connect(&m_loader, &PictureLoader::windowMayShow, &m_behaviours, [this] { m_behaviours.setShown(true); });
    // A drag text belongs to the picture it was written over.
    connect(&m_loader, &PictureLoader::pictureReplaced, &m_annotations, &Annotations::hideText);
    connect(&m_lists, &ListSources::filesDropped, &m_annotations, &Annotations::hideText);
    // A kiosk keeps the window centred, and a list's caption names the picture that slid in.
    connect(&m_flowStage, &FlowStage::pictureLanded, this, [this] {
        if (m_facts.kioskMode)
            m_surface.centreWindow();
        const ContentList &list = m_navigator.list();
        // A list at index 0 with lastIndex 0 (a single entry) keeps the loader's caption. With
        // lastIndex 3, or with any index past 0, the caption is rebuilt.
        if (list.currentIndex() > 0 || list.lastIndex > 0)
            refreshCaption();
    });
    connect(&m_lists, &ListSources::bitmapDropped, &m_surface,
            [this](const QImage &bitmap) { m_surface.setPicture(QImage(bitmap)); });
    // The click's action word and the idle exit end the window the same way.
    connect(&m_surface, &DisplaySurface::slideOffRequested, &m_behaviours, &WindowBehaviours::slideOffAndClose);
    connect(&m_slideshow, &Slideshow::idleExitDue, &m_behaviours, &WindowBehaviours::slideOffAndClose);

    // The channels and snapshots are created here rather than in the list because the key targets
    // below take references to them; both must exist before m_keys is made.
    m_channels = std::make_unique<Channels>(
        KeywordService::Services{m_services.settings, m_services.system, m_services.launcher, m_services.shell,
                                 m_services.web, m_facts},
        *this, m_offlineStore,
        ChannelWindow{widgets.window, widgets.pictureBox, m_navigator, m_services.program.folder()});
    // A refresh that comes due in the slideshow reloads the keyword feed.
    connect(&m_slideshow, &Slideshow::feedRefreshDue, &m_channels->service(), &KeywordService::refreshFeed);
    m_snapshots = std::make_unique<PageSnapshots>(
        SnapshotServices{m_facts, m_services.clock, m_offlineStore, installedRenderers(m_services.program.folder()), m_services.program.folder()},
        *this);
    connect(m_snapshots.get(), &PageSnapshots::progress, this, [this](int elapsedMs, int timeoutMs) {
        // qMax keeps a zero timeout from dividing by zero. For example, 1500 of 3000 ms shows 0.5,
        // and a 0 ms timeout divides by 1.
        m_widgets.progress.showFraction(double(elapsedMs) / qMax(1, timeoutMs));
    });
    connect(m_snapshots.get(), &PageSnapshots::finished, this, [this] { m_widgets.progress.finish(); });
    KeyTargets targets{m_navigator, m_slideshow, m_lists, m_surface, m_behaviours, m_annotations, *this, m_programs,
                       *m_searchPanel, *m_channels, m_sharing, m_output, m_flags, *m_snapshots, m_listener,
                       [this] { return !m_widgets.saveStrip.isHidden(); },
                       [this] { m_widgets.saveStrip.closeStrip(); }};
    // The key handler is created last of the parts. The listener lambdas wired below call m_keys,
    // so they must not run before this line.
    m_keys = std::make_unique<KeyHandler>(m_facts, std::move(targets));
    // Keywords the service asks for are noted by the key handler.
    connect(&m_channels->service(), &KeywordService::keywordRequested, this,
            [this](const QString &keyword) { m_keys->noteKeyword(keyword); });
    connect(&m_channels->service(), &KeywordService::contentRequested, &m_slideshow, &Slideshow::contentRefreshed);
    // The save strip's save action writes the list through the output part under the chosen name.
    m_widgets.saveStrip.save = [this](const QString &name) { m_output.saveList(name); };
    // These run after m_keys exists, because the listener wiring captures it.
    wireMouse();
    wireListener();
    wireWebPictures();
}

// A command file's commands go to their owners, as the same commands from the keys do.
void MirrorController::wireWebPictures()
{
    ProgressLine &progress = m_widgets.progress;
    // Both arrival and failure close the progress line, so it does not stay open after a failed
    // download.
    connect(&m_webPictures, &WebPictures::progress, &progress, &ProgressLine::showBytes);
    connect(&m_webPictures, &WebPictures::arrived, &progress, &ProgressLine::finish);
    connect(&m_webPictures, &WebPictures::failed, &progress, &ProgressLine::finish);
    // Each web picture that comes on show may be kept offline; see keepOfflineCopy.
    connect(&m_loader, &PictureLoader::webPictureShown, this, &MirrorController::keepOfflineCopy);
}

void MirrorController::wireListener()
{
    // The listener asks the key handler whether an input mode is active whenever it needs to know.
    m_listener.setPanelOpen([this] { return m_keys->inputMode(); });
    connect(&m_listener, &CommandListener::keywordReceived, &m_channels->service(), &KeywordService::getWebContent);
    connect(&m_listener, &CommandListener::pictureNumberReceived, this,
            [this](const QString &typed) { m_navigator.goToNumber(typed); });
    connect(&m_listener, &CommandListener::clipboardTextReceived, this,
            [](const QString &text) { QApplication::clipboard()->setText(text); });
    connect(&m_listener, &CommandListener::sourceReceived, this, [this](const QString &text) { m_lists.paste(text); });
    connect(&m_listener, &CommandListener::keyReceived, this, [this](qint16 code, qint16 shift) {
        // The ending flag is cleared just as for a real key press, so an earlier end does not
        // carry over into this key.
        m_ending = false;
        m_keys->pressKey(code, shift);
    });
}

// m_searchPanel is a raw pointer owned by this object and deleted here.
MirrorController::~MirrorController()
{
    // The panel works on the subsystems here, which go before the window's children do.
    delete m_searchPanel;
    // The paint hook captures this, so it is cleared here; a later paint then finds no hook to
    // call.
    m_widgets.pictureBox.painted = nullptr;
}

// The picture box and the thumbnail share the press and release handlers. A thumbnail move also
// reports thumbnailMoved, and a double click on the thumbnail toggles the picture size instead of
// running doubleClick.
void MirrorController::wireMouse()
{
    auto down = [this](QMouseEvent *e) { m_surface.mouseDown(e->button(), e->position(), e->globalPosition().toPoint()); };
    auto move = [this](QMouseEvent *e) { m_surface.mouseMove(e->position()); };
    auto up = [this](QMouseEvent *e) { m_surface.mouseUp(e->button()); };
    m_widgets.pictureBox.mouse = {down, move, up, [this](QMouseEvent *) { m_surface.doubleClick(); }};
    m_widgets.thumbnailBox.mouse = {down,
                                    [this, move](QMouseEvent *e) {
                                        move(e);
                                        m_surface.thumbnailMoved();
                                    },
                                    up, [this](QMouseEvent *) { m_surface.togglePictureSize(0); }};
    m_widgets.pictureBox.resized = [this] { m_surface.pictureBoxResized(); };
}

// Runs the start sequence for one command line and returns whether the window should go on
// running.
bool MirrorController::load(const QString &commandLine)
{
    StartupServices services{m_services.settings, m_services.system, m_services.clock,
                             [this](const QString &address) { return m_services.web.fetchText(address); },
                             m_services.sites,
                             [this](const QString &address) {
                                 // Requests that need no answer are held until the first picture
                                 // has been painted.
                                 afterFirstPaint([this, address] { m_services.web.sendWithoutWaiting(address); });
                             }};
    m_startup = std::make_unique<Startup>(services, *this, m_navigator, m_facts, m_services.program);
    wireStartup();
    // dynamic_cast gives a null pointer when the settings store is not a FileSettingsStore.
    m_startBatch = std::make_unique<SettingsBatch>(dynamic_cast<FileSettingsStore *>(&m_services.settings));
    // m_loading stays true while the start runs. releaseIdentity reads it to end a start that is
    // still waiting.
    m_loading = true;
    const bool run = m_startup->load(commandLine) == Startup::Outcome::Run;
    m_loading = false;
    // What the start wrote goes out once its picture is on screen: the write is not in the
    // picture's way.
    afterFirstPaint([this] { m_startBatch.reset(); });
    // The computer name is known only after the start has run, so it is passed to the listener
    // here.
    m_listener.setComputerName(m_facts.computerName);
    // A window closed (the idle exit) or a program ended while the start waited does not run.
    return run && !m_unloaded && !m_ending;
}

// What the start asks of the other subsystems goes to them straight.
void MirrorController::wireStartup()
{
    // Each request the start raises goes straight to the part that carries it out.
    const Startup *startup = m_startup.get();
    connect(startup, &Startup::windowVisibilityRequested, &m_behaviours, &WindowBehaviours::setShown);
    connect(startup, &Startup::pageSnapshotRequested, m_snapshots.get(), &PageSnapshots::reflectUrl);
    connect(startup, &Startup::pageListSnapshotRequested, m_snapshots.get(), &PageSnapshots::reflectUrlList);
    connect(startup, &Startup::sendToListRequested, this,
            [this](const QString &files) { m_lists.loadSendToList(files); });
    connect(startup, &Startup::imagesRequested, this,
            [this](const QString &pattern, bool subFolders) { m_lists.loadImages(pattern, subFolders); });
    connect(startup, &Startup::playListRequested, this,
            [this](const QString &file, const QString &text) { m_lists.loadPlayList(file, text); });
    connect(startup, &Startup::webContentRequested, &m_channels->service(), &KeywordService::getWebContent);
    connect(startup, &Startup::desktopGrabRequested, &m_output, &Output::grabDesktop);
    connect(startup, &Startup::keywordPanelRequested, m_channels.get(), &Channels::startUp);
    connect(startup, &Startup::slideshowStartRequested, &m_slideshow, &Slideshow::toggle);
}

// Runs work once the picture box has first painted, or at once if that point has passed. Only the
// first queued item installs the hooks; later items just join the queue.
void MirrorController::afterFirstPaint(std::function<void()> work)
{
    if (m_firstPaintPassed) {
        work();
        return;
    }
    m_afterFirstPaint.push_back(std::move(work));
    if (m_afterFirstPaint.size() > 1)
        return;
    // Run on the turn after the paint, so the picture reaches the screen first; a window that
    // shows nothing (a hidden start) runs the work a little later all the same.
    auto run = [this] {
        // Both the paint hook and the patience timer call run, and this flag makes whichever fires
        // second do nothing.
        if (m_firstPaintPassed)
            return;
        m_firstPaintPassed = true;
        m_widgets.pictureBox.painted = nullptr;
        // std::exchange empties the queue before the work runs. Work that calls afterFirstPaint
        // now sees the flag set and runs at once instead of joining a queue being iterated.
        for (auto &waiting : std::exchange(m_afterFirstPaint, {}))
            waiting();
    };
    m_widgets.pictureBox.painted = [this, run] { QTimer::singleShot(0, this, run); };
    // The patience timer covers a window that never paints.
    QTimer::singleShot(FirstPaintPatienceMs, this, run);
}

// A clone starts on the given source alone, and is placed only after its picture is on show.
void MirrorController::showAsClone(const QString &source)
{
    m_navigator.resetList(source);
    m_navigator.showCurrent();
    m_behaviours.startPlaced();
}

// ---- Events from the widget

void MirrorController::keyPressed(const QKeyEvent &event)
{
    // Cleared before each key, so load and other readers see only an end that this key caused.
    m_ending = false;
    m_keys->handleKeyEvent(event);
}

// Records the last activated window's process as the mirror id, in both the listener and the
// MirrorId setting.
void MirrorController::windowActivated()
{
    // The process that owns the window, as the window states it; this process where no X
    // display answers.
    qint64 pid = windowToProcessId(m_widgets.window.winId());
    if (pid <= 0)
        pid = QCoreApplication::applicationPid();
    const QString id = QString::number(pid);
    m_listener.setMirrorId(id);
    m_services.settings.setValue(QLatin1String(Setting::MirrorId), id);
}

// Runs once; processEnding shares the flag, so whichever of the two comes first does the work.
// Only this path also releases the screen-saver hold and closes the dial.
void MirrorController::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_saverHold.release();
    m_channels->closeDial();
    releaseIdentity();
}

void MirrorController::processEnding()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    releaseIdentity();
}

// Clones leave the identity alone.
void MirrorController::releaseIdentity()
{
    if (m_facts.isClone)
        return;
    // Closed while its start still waits (a feed that does not answer): the waits end now,
    // and the program with them, rather than once they have run out.
    if (m_loading)
        QCoreApplication::exit(0);
    const QString me = QString::number(QCoreApplication::applicationPid());
    // The setting is cleared only when it still names this process, so another instance that
    // became active later keeps its id.
    if (m_services.settings.value(QLatin1String(Setting::MirrorId)) == me) {
        m_services.settings.setValue(QLatin1String(Setting::MirrorId), QString());
        // The file is named after this process, even when this window never had the focus.
        m_listener.setMirrorId(me);
        m_listener.removeCommandFile();
    }
}

// ---- Pictures and the surface

std::optional<QString> MirrorController::fillVariables(const QString &text)
{
    // The templates take a non-const string, so a copy of the text is passed.
    QString copy = text;
    return m_templates.fillVariables(copy, VariableContext{m_facts.locale, m_facts.region, m_facts.group,
                                                           m_facts.locationKey, m_services.program.folder()});
}

bool MirrorController::fetchWebPicture(QString &address)
{
    return m_loader.showWebPicture(address);
}

void MirrorController::refreshCaption()
{
    // An emptied list names nothing.
    const QString source = m_navigator.currentSource();
    m_widgets.window.setWindowTitle(source.isEmpty() ? QStringLiteral("Korva Dovodi") : captionFor(source));
}

void MirrorController::endProgram()
{
    // The flag is set before leaving the event loop, so load reports that the window is not to
    // run.
    m_ending = true;
    QCoreApplication::exit(0);
}

bool MirrorController::endAutoScroll()
{
    // Returns true only when auto-scrolling was running and has now been stopped.
    if (!m_slideshow.autoScrolling())
        return false;
    m_slideshow.stopAutoScroll();
    return true;
}

// The menu runs modally. The on-top check mark shows the state at the moment the menu opens.
void MirrorController::showWindowMenu(const QPoint &globalPos)
{
    QMenu menu(&m_widgets.window);
    menu.addAction(QStringLiteral("Thumbnail"), this, [this] { m_surface.togglePictureSize(0); });
    menu.addAction(QStringLiteral("Hide to Logo"), this, [this] { m_behaviours.toggleHide(); });
    menu.addAction(QStringLiteral("Translucent"), this, [this] { m_behaviours.toggleTransparency(); });
    QAction *top = menu.addAction(QStringLiteral("Always on Top"), this, [this] { m_behaviours.toggleOnTop(); });
    top->setCheckable(true);
    top->setChecked(m_behaviours.onTop());
    menu.addAction(QStringLiteral("Centre"), this, [this] { m_surface.centreWindow(); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close"), this, [this] { closeWindow(); });
    menu.exec(globalPos);
}

// ---- Start-up

void MirrorController::endStartBatch()
{
    // A dialog waits for the user: what the start has written goes out now, and the reads
    // after it see what other programs wrote meanwhile.
    if (m_startBatch)
        m_startBatch->end();
}

void MirrorController::showInformation(const QString &title, const QString &text)
{
    // The start batch ends first, as for every dialog here.
    endStartBatch();
    QWidget &w = m_widgets.window;
    // A hidden window is not used as the parent, so the box appears as a top-level window.
    QMessageBox::information(w.isVisible() ? &w : nullptr, title, text);
}

// Collects the About facts and shows them in an information box.
void MirrorController::about()
{
    AboutFacts facts;
    facts.version = m_services.program.version;
    facts.siteAddress = m_services.sites.product;
    facts.currentIndex = m_navigator.currentIndex();
    facts.lastIndex = m_navigator.list().lastIndex;
    facts.mainVersion = m_services.settings.value(QLatin1String(Setting::Version));
    facts.programFolder = m_services.program.folder();
    // A clone starts without the command line, but it is the same process's.
    facts.commandLine = m_registry.commandLine();
    // In screen pixels, as xy= and wh= give them, on a scaled desktop too.
    const QRect units = m_widgets.window.geometry();
    const qreal ratio = m_widgets.window.devicePixelRatioF();
    // For example, a width of 800 at a ratio of 1.5 reports 1200.
    facts.geometryPx = QRect((QPointF(units.topLeft()) * ratio).toPoint(), (QSizeF(units.size()) * ratio).toSize());
    facts.processId = QCoreApplication::applicationPid();
    facts.windowId = m_widgets.window.winId();
    facts.isClone = m_facts.isClone;
    // Milliseconds since load divided by the 86400000 ms in a day, so 43200000 ms gives 0.5.
    facts.runningDays = double(m_facts.loadTime.msecsTo(m_services.clock.now())) / 86400000.0;
    facts.source = m_navigator.currentSource();
    const AboutText text = ::aboutText(facts);
    showInformation(text.title, text.text);
}

// The dialog is modal. The region it holds when closed is returned, however it was closed.
QString MirrorController::askRegion(const QString &brandTitle)
{
    endStartBatch();
    RegionDialog dialog(brandTitle, QStringLiteral("JM"), &m_widgets.window);
    dialog.exec();
    return dialog.chosenRegion();
}

bool MirrorController::otherInstanceRunning()
{
    return ::otherInstanceRunning();
}

QSize MirrorController::screenSizePx() const
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Copies the start facts into the navigator, surface and slideshow; the key handler and snapshots
// then read their own options.
void MirrorController::applyStartOptions()
{
    m_navigator.setSlideHorizontal(m_facts.slideHorizontal);
    m_navigator.setSlideVertical(m_facts.slideVertical);
    m_surface.setFixedSizePx(m_facts.fixedWidthPx, m_facts.fixedHeightPx);
    m_slideshow.setKiosk(m_facts.kioskMode);
    m_slideshow.setRefreshMinutes(m_facts.refreshMinutes);
    m_slideshow.setIdleExitSeconds(m_facts.idleExitSeconds);
    m_keys->takeStartOptions();
    m_snapshots->takeStartOptions();
}

QString MirrorController::sendToFileList(const QString &text)
{
    return ListSources::sendToFileList(text);
}

// Tries a staged decode first, then a picture decoded ahead of time, then a plain decode over a
// white background. It returns false only when that last decode fails.
bool MirrorController::loadPictureOverWhite(const QString &path)
{
    if (std::optional<StagedDecode> staged = PictureLoader::stagedDecode(path)) {
        m_surface.setStagedPicture(std::move(*staged));
        return true;
    }
    QImage picture;
    if (std::optional<QImage> early = PictureLoader::takeReadAhead(path))
        picture = std::move(*early);
    else if (!PictureDecoder::loadOverBackground(path, PictureLoader::White, picture))
        return false;
    m_surface.setPicture(std::move(picture));
    return true;
}

// The watermark is shown behind the text. The picture box is then sized to the text plus margins
// of 1000 twips across and 500 down, and the window is fitted to it.
void MirrorController::showTextCaption(const QString &text)
{
    QImage watermark;
    PictureDecoder::loadStandard(ShareIni(m_services.settings).watermark(), watermark);
    m_surface.setPicture(std::move(watermark));
    m_annotations.showText(text);
    const QSize label = m_annotations.textSize();
    m_widgets.pictureBox.resize(label.width() + Twips::toPixelsX(1000), label.height() + Twips::toPixelsY(500));
    m_surface.fitWindow();
}

QString MirrorController::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

// Returns false, changing nothing, when the clipboard holds no image.
bool MirrorController::showClipboardBitmap()
{
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    m_surface.setPicture(std::move(image));
    m_surface.fitWindow();
    return true;
}

// Sets the start-up look of the window: tooltip, on-top state, placement and mouse mode.
void MirrorController::finishWindow(int mouseModeOption)
{
    QWidget &window = m_widgets.window;
    m_widgets.pictureBox.setToolTip(QStringLiteral("Red"));
    m_behaviours.setOnTop(true);
    m_surface.placeAtStart();
    // A window narrower than the screen starts in the hand mode, so it can be dragged at once.
    if (Twips::fromPixelsX(window.width()) + 120 <= Twips::fromPixelsX(screenSizePx().width()))
        m_surface.setHandMode(!m_surface.handMode());
    // For example, option 1 steps the mouse mode once and 2 steps it twice. Option 3 steps twice
    // and also starts pan mode; 0 or a negative value does nothing.
    if (mouseModeOption >= 1)
        m_surface.stepMouseMode(0);
    if (mouseModeOption >= 2)
        m_surface.stepMouseMode(0);
    if (mouseModeOption == 3)
        m_surface.startInPanMode();
    // A clone is placed once it has its picture.
    if (!m_facts.isClone)
        m_behaviours.startPlaced();
}

// ---- List sources

void MirrorController::showSnapshot(const QImage &picture, const QString &file)
{
    // The current source is set to the snapshot file, so the entry and its caption refer to it.
    m_navigator.setCurrentSource(file);
    m_surface.setPicture(QImage(picture));
    m_surface.fitWindow();
}

// ---- Window commands

void MirrorController::closeWindow()
{
    m_widgets.window.close();
}

void MirrorController::cloneWindow()
{
    // The clone opens on the current source.
    m_registry.openClone(m_navigator.currentSource());
}







// The batch ends first; an empty title falls back to the window's title.
void MirrorController::showMessage(const QString &text, const QString &title)
{
    endStartBatch();
    QWidget &w = m_widgets.window;
    QMessageBox::information(&w, title.isEmpty() ? w.windowTitle() : title, text);
}

// A cancelled prompt gives std::nullopt, while an empty accepted answer gives an empty string.
std::optional<QString> MirrorController::promptText(const QString &prompt, const QString &title,
                                                    const QString &defaultText)
{
    endStartBatch();
    QWidget &w = m_widgets.window;
    bool ok = false;
    const QString answer = QInputDialog::getText(&w, title.isEmpty() ? w.windowTitle() : title, prompt,
                                                 QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

void MirrorController::checkForUpdate()
{
    const OnlineUpdate::Request request{m_services.sites.product, m_services.system.tempPath(),
                                        m_services.program.exeName(), m_services.program.folder(),
                                        m_services.program.version};
    // The program ends only when the updater has started; any other outcome shows the error box.
    if (OnlineUpdate(m_services.web, m_services.launcher).run(request) == OnlineUpdate::Outcome::Started) {
        endProgram(); // so that the updater can replace the program file
        return;
    }
    QMessageBox::critical(&m_widgets.window, QString(),
                          QStringLiteral("Online Updates Unavailable. Check your internet connection "));
}







// ---- What passing pictures on asks

void MirrorController::keepFocus()
{
    // Raises the window before activating it, so it comes both to the front and into focus.
    m_widgets.window.raise();
    m_widgets.window.activateWindow();
}

// ---- The keyword service

void MirrorController::keepOfflineCopy(const QString &address)
{
    // Copies are kept only in offline mode, and they carry the keyword only in feed mode;
    // otherwise the keyword is empty.
    if (!m_offlineStore.offlineMode())
        return;
    const KeywordService &service = m_channels->service();
    m_offlineStore.keepOfflineCopy(address, service.feedMode() ? service.keyword() : QString());
}

QString MirrorController::keywordUrl() const
{
    return m_keys->keywordUrl();
}

bool MirrorController::loadFolder(const QString &pattern)
{
    return m_lists.loadImages(pattern, false);
}

void MirrorController::pasteAddress(const QString &address)
{
    m_lists.paste(address);
}

void MirrorController::loadFeed(const QStringList &entries)
{
    // The list is emptied first, then the entries are loaded as play-list text joined by CRLF with
    // no file name.
    m_navigator.resetList(QString());
    m_lists.loadPlayList(QString(), entries.join(QLatin1String("\r\n")));
}

bool MirrorController::slideVertical() const
{
    return m_navigator.slideVertical();
}

// For example, with entries 0 to 5 going forward the index is set to 5, and going back it is set
// to 1.
void MirrorController::slideToFirst(bool forward)
{
    // The index stands where a step in that direction lands on entry 0.
    m_navigator.setCurrentIndex(forward ? m_navigator.list().lastIndex : 1);
    // A forward step slides the picture in from below, and a backward step slides it in from
    // above.
    m_flow.slide(forward ? SlideTransition::FromBelow : SlideTransition::FromAbove);
}
