#include "window/PictureLoader.h"

#include "window/WindowLog.h"

#include "base/Captions.h"
#include "base/FileHelpers.h"
#include "base/JpegDecoder.h"
#include "base/PictureDecoder.h"
#include "base/ScreenPixels.h"
#include "content/Navigator.h"
#include "web/WebAddress.h"
#include "web/WebPictures.h"
#include "window/DisplaySurface.h"
#include "window/FlowView.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

bool PictureLoader::loadLocal(const QString &path, QImage &into)
{
    const QString ext = FileHelpers::fileExtension(path.toLower());
    // Web pictures fetched at once arrive as ".tmp" files of any format; like PNGs they are
    // flattened over white, so a transparent download never shows the previous picture.
    const bool flatten = ext == QLatin1String(".tmp") || ext == QLatin1String(".png");
    if (flatten)
        return PictureDecoder::loadOverBackground(path, White, into);
    if (path.isEmpty()) {
        into = QImage();
        return true;
    }
    return PictureDecoder::loadStandard(path, into);
}

namespace {
// The size a picture shows at: turned pictures swap their sides.
QSize shownSize(QImageReader &reader)
{
    const QSize size = reader.size();
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

// Set once, before the first window exists, and taken by the first load.
Preloader *startPicture = nullptr;
// The size the start's picture shows at, until the first load takes the picture.
QSize startPictureSize;
std::optional<StagedDecode> startStaged;

// Before the screen is known only a picture no larger than twice a full-HD screen is read; a
// larger one waits for the screen to choose its road.
constexpr qint64 MostPixelsBeforeTheScreen = qint64(2) * 1920 * 1080;
} // namespace

std::optional<StagedDecode> PictureLoader::stagedDecode(const QString &path)
{
    // The first load takes the decode a start began, or drops it for another picture.
    if (startStaged) {
        std::optional<StagedDecode> started = std::exchange(startStaged, std::nullopt);
        if (started->path() == path)
            return started;
    }
    // Downloads are decoded whole, whatever their format. Other pictures flattened over white
    // qualify only when they are opaque, so their parts are what is shown.
    const QString ext = FileHelpers::fileExtension(path.toLower());
    if (ext == QLatin1String(".tmp"))
        return std::nullopt;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // Worth it only when the screen shows well under half of the picture.
    const QSize screenPixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    const QSize twiceTheScreen(screenPixels.width() * 2, screenPixels.height());
    return StagedDecode::start(path, twiceTheScreen);
}

void PictureLoader::readAhead(const QString &path)
{
    if (startPicture || startStaged || !Preloader::preloadable(path))
        return;
    // A large JPEG is left to the load: its part decodes on its own, and the whole picture
    // is better not competing with the window being built, nor held before the first paint.
    // The header is read here, even before the application exists: Qt's picture plugins
    // are not to be loaded for the first time on another thread while it sets up.
    QImageReader reader(path);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Called before the application exists, the screen is not known yet: only a picture
        // no larger than twice a full-HD screen is read now; a larger one waits for the
        // screen to choose its road.
        // A plain JPEG's header is read without Qt's plugins, so none is loaded before the
        // application exists: its decode on another thread needs none either.
        const std::optional<QSize> plain = JpegDecoder::plainSize(path);
        const QSize size = plain ? *plain : reader.size();
        if (!size.isValid())
            return;
        if (qint64(size.width()) * size.height() > MostPixelsBeforeTheScreen) {
            // A plain PNG that large decodes top down on any screen (its part waits only for
            // the rows it shows), and its rows are read in order whatever part is shown: they
            // start now, beside the application's set-up.
            if (!plain && reader.format() == "png"
                && (startStaged = StagedDecode::start(path, QSize(2 * 1920, 1080))))
                startPictureSize = startStaged->size();
            return;
        }
        startPicture = new Preloader([](const QString &file, QImage &into) { return loadLocal(file, into); });
        startPicture->keepOnly({path});
        startPictureSize = plain ? *plain : shownSize(reader);
        return;
    }
    // A picture that decodes in stages tells its size, as does a large JPEG; both are within
    // the decoder's allocation limit. The others are read ahead without telling it: such a
    // picture may be far too large to show at all.
    if (reader.format() == "jpeg") {
        const QSize size = reader.size();
        const QSize screenPixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
        if (qint64(size.width()) * size.height() > qint64(screenPixels.width()) * 2 * screenPixels.height()) {
            if (reader.transformation() != QImageIOHandler::TransformationNone
                || qint64(size.width()) * size.height() * 4 > qint64(PictureDecoder::AllocationLimitMb) * 1024 * 1024)
                return;
            startPictureSize = size;
            // The part the screen will show (the first fit centres the window) decodes while
            // the window is built, and the whole after it. On a scaled screen the part is
            // left to the first paint.
            if (screen->devicePixelRatio() == 1.0) {
                startStaged = StagedDecode::start(path, QSize(screenPixels.width() * 2, screenPixels.height()),
                                                  ScreenPixels::shownWhenCentred(size, screen->geometry()));
            }
            return;
        }
    }
    // Another picture far larger than the screen (a PNG shown from its top rows) starts its
    // staged decode now, so the rows are in by the time the window is; the first load takes it.
    if ((startStaged = stagedDecode(path))) {
        startPictureSize = startStaged->size();
        return;
    }
    startPicture = new Preloader([](const QString &file, QImage &into) { return loadLocal(file, into); });
    startPicture->keepOnly({path});
}

QSize PictureLoader::readAheadSize()
{
    return startPictureSize;
}

std::optional<QImage> PictureLoader::takeReadAhead(const QString &path)
{
    startPictureSize = QSize();
    if (!startPicture)
        return std::nullopt;
    std::optional<QImage> picture = startPicture->take(path);
    delete std::exchange(startPicture, nullptr);
    if (picture)
        qCDebug(windowLog).noquote() << "showing the picture read ahead" << path;
    return picture;
}

PictureLoader::PictureLoader(Navigator &navigator, DisplaySurface &surface, FlowView &flow, WebPictures &web,
                             PictureHost &host)
    : m_navigator(navigator), m_surface(surface), m_flow(flow), m_web(web), m_host(host),
      m_preloader([](const QString &path, QImage &into) { return loadLocal(path, into); })
{
    connect(&m_web, &WebPictures::arrived, this, &PictureLoader::webPictureArrived);
    connect(&m_web, &WebPictures::failed, this, &PictureLoader::webPictureFailed);
}

PictureLoader::~PictureLoader()
{
    delete std::exchange(startPicture, nullptr);
    startStaged.reset();
    startPictureSize = QSize();
}

void PictureLoader::loadPicture(const QString &source)
{
    showSource(source);
    preloadNeighbours();
}

void PictureLoader::preloadNeighbours()
{
    // The next entry first: stepping on is what a viewer mostly does. No wrap at the ends,
    // as the steps do not wrap.
    const ContentList &list = m_navigator.list();
    const int current = list.currentIndex();
    QStringList neighbours;
    for (const int index : {current + 1, current - 1}) {
        if (index >= 0 && index <= list.lastIndex && list.valid(index))
            neighbours << list.at(index).source;
    }
    neighbours.removeAll(list.current().source);
    m_preloader.keepOnly(neighbours);
}

void PictureLoader::showSource(const QString &source)
{
    m_surface.dropLoadedCopy();
    m_ready = false;

    const std::optional<QString> expanded = m_host.fillVariables(source);
    if (!expanded)
        return;
    const QString text = *expanded;
    if (FileHelpers::isUrl(text) ? !showWebPicture(text) : !showFile(text))
        return;

    const ContentList &list = m_navigator.list();
    const ContentEntry &entry = list.current();
    m_navigator.recordShownSize(m_surface.pictureSizeTwips());
    if (list.valid(list.currentIndex()) && entry.zoomed)
        m_surface.keepLoadedCopy();
    emit pictureReplaced();
    // A list names the picture on show at every index, its first included, so coming back
    // to the first entry never keeps the caption of the picture shown before. A window of
    // one picture keeps the plain caption other programs find it by.
    if (list.currentIndex() > 0 || list.lastIndex > 0)
        emit captionChanged(captionFor(entry.source));
}

bool PictureLoader::showFile(const QString &path)
{
    if (std::optional<QImage> preloaded = takeReadAhead(path); preloaded || (preloaded = m_preloader.take(path))) {
        qCDebug(windowLog).noquote() << "showing the preloaded" << path;
        m_surface.setPicture(std::move(*preloaded));
    } else if (auto staged = stagedDecode(path)) {
        m_surface.setStagedPicture(std::move(*staged));
    } else {
        QImage picture;
        if (!loadLocal(path, picture)) {
            qCInfo(windowLog).noquote() << "cannot show" << path << "- the window keeps its picture";
            return false;
        }
        m_surface.setPicture(std::move(picture));
    }
    m_ready = true;
    emit windowMayShow();
    return true;
}

bool PictureLoader::showWebPicture(const QString &address)
{
    if (fetchedInBackground(address)) {
        m_web.startDownload(address);
        emit webPictureShown(address);
        return true;
    }
    const QString file = m_web.fetchNow(address);
    m_ready = true;
    if (file.isEmpty()) {
        // A failed download leaves the picture on show as it was.
        emit windowMayShow();
        return false;
    }
    // A picture that does not decode leaves the one on show, as a file's would; the entry
    // is still the one shown.
    showFile(file);
    QFile::remove(file);
    // The site's picture may differ in size from the last time: the window follows it.
    m_surface.fitWindow();
    m_navigator.recordShownSize(m_surface.pictureSizeTwips());
    emit webPictureShown(address);
    return true;
}

void PictureLoader::webPictureArrived(const QImage &picture)
{
    // While a slide transition runs, the picture is the one it is waiting for.
    if (m_navigator.slideRunning()) {
        m_flow.setIncoming(picture);
        m_ready = true;
        return;
    }
    // Bytes that are no picture leave the one on show.
    if (!picture.isNull()) {
        m_surface.setPicture(QImage(picture));
        m_surface.fitWindow();
        m_navigator.recordShownSize(m_surface.pictureSizeTwips());
    }
    emit windowMayShow();
    m_ready = true;
    m_surface.placeLatePicture();
}

void PictureLoader::webPictureFailed()
{
    emit windowMayShow();
    m_ready = true;
}

void PictureLoader::fetchIncoming(const QString &address)
{
    if (fetchedInBackground(address)) {
        m_web.startDownload(address);
        return;
    }
    const QString file = m_web.fetchNow(address);
    QImage picture;
    // A failed download brings an empty picture in, as a failed JPEG download does.
    if (!file.isEmpty())
        loadLocal(file, picture);
    QFile::remove(file);
    m_flow.setIncoming(std::move(picture));
    m_ready = true;
}

void PictureLoader::loadIncoming(const QString &source, QImage &into)
{
    m_ready = false;
    into = QImage();
    const std::optional<QString> expanded = m_host.fillVariables(source);
    if (!expanded)
        return;
    if (FileHelpers::isUrl(*expanded)) {
        fetchIncoming(*expanded);
        return;
    }
    if (!loadLocal(*expanded, into))
        return;
    m_ready = true;
    emit windowMayShow();
}
