/*
 * Brings web pictures into the window, by one of two paths. When fetchedInBackground allows it,
 * the address goes to the KorvaPix downloader, whose signals later drive the progress line and the
 * completion and failure handlers. Otherwise WebClient fetches a temporary file at once, and the
 * picture is loaded from it and the file removed. On both paths the picture loader is told
 * webPictureSettled once the picture has arrived or failed. A slide transition that is running
 * takes the picture as its incoming one instead of the surface.
 */
#include "app/MirrorWeb.h"

#include "app/MirrorController.h"
#include "web/WebAddress.h"
#include "web/WebClient.h"
#include "window/ProgressLine.h"

#include <QFile>

MirrorWeb::MirrorWeb(MirrorController &controller, WebClient &web, TemplateVariables templates,
                     ProgressLine &progress)
    : m_controller(controller), m_web(web), m_templates(std::move(templates)), m_progress(progress)
{
    connect(&m_download, &KorvaPix::downloadComplete, this, &MirrorWeb::onDownloadComplete);
    connect(&m_download, &KorvaPix::downloadFailed, this, &MirrorWeb::onDownloadFailed);
    connect(&m_download, &KorvaPix::downloadProgress, this, [this](qint32 n) { m_progress.showBytes(n); });
}

std::optional<QString> MirrorWeb::fillVariables(const QString &text)
{
    const StartupFacts &f = m_controller.facts();
    // The template expansion writes into its argument, so a copy keeps the caller's text
    // unchanged.
    QString copy = text;
    return m_templates.fillVariables(copy, VariableContext{f.locale, f.region, f.group, f.locationKey,
                                                           m_controller.programFolder()});
}

bool MirrorWeb::fetchWebPicture(QString &address)
{
    // True here only means a download has started. The picture is placed later, in
    // onDownloadComplete.
    if (fetchedInBackground(address)) {
        m_progress.showBytes(0);
        m_download.startDownload(address);
        keepOfflineCopy(address);
        return true;
    }
    const QString file = m_web.fetchFile(address);
    // The loader is released before the result is checked, so it is not left waiting after a
    // failed fetch.
    m_controller.pictureLoader().webPictureSettled();
    if (file.isEmpty()) {
        // A failed download leaves the picture on show as it was.
        m_controller.setWindowVisible(true);
        return false;
    }
    m_controller.loadPicture(file);
    QFile::remove(file);
    m_controller.fitWindow();
    // This runs after the fit, so the list records the new picture's size.
    recordPictureSize();
    keepOfflineCopy(address);
    return true;
}

void MirrorWeb::keepOfflineCopy(const QString &address)
{
    m_controller.keepOfflineCopy(address);
}

void MirrorWeb::fetchIncomingPicture(const QString &address)
{
    // Used for a transition's incoming picture: unlike fetchWebPicture, it keeps no offline copy
    // and does not fit the window.
    if (fetchedInBackground(address)) {
        m_progress.showBytes(0);
        m_download.startDownload(address);
        return;
    }
    const QString file = m_web.fetchFile(address);
    QImage picture;
    // A failed download brings an empty picture in, as a failed JPEG download does.
    if (!file.isEmpty())
        PictureLoader::loadLocal(file, picture);
    QFile::remove(file);
    m_controller.setIncomingPicture(std::move(picture));
    m_controller.pictureLoader().webPictureSettled();
}

void MirrorWeb::recordPictureSize()
{
    ContentList &list = m_controller.navigator().list();
    // With no valid current entry (for example, an empty list) nothing is recorded.
    if (!list.valid(list.currentIndex()))
        return;
    const QSize size = m_controller.surface().pictureSizeTwips();
    list.current().widthTwips = size.width();
    list.current().heightTwips = size.height();
}

void MirrorWeb::onDownloadComplete()
{
    m_progress.finish();
    QImage picture = KorvaPix::decodePicture(m_download.bytes());
    // While a slide transition runs, the picture is the one it is waiting for.
    if (m_controller.slideFlow().running()) {
        m_controller.setIncomingPicture(std::move(picture));
        m_controller.pictureLoader().webPictureSettled();
        return;
    }
    DisplaySurface &surface = m_controller.surface();
    // Bytes that are no picture leave the one on show.
    if (!picture.isNull()) {
        surface.setPicture(std::move(picture));
        m_controller.fitWindow();
        recordPictureSize();
    }
    m_controller.setWindowVisible(true);
    m_controller.pictureLoader().webPictureSettled();
    const bool firstPicture = surface.waitingForFirstPicture();
    const StartupFacts &f = m_controller.facts();
    // The window is centred for the first picture only when no start position was given, and
    // always in kiosk mode. For example, with posX 0 and posY 0 the first picture centres it; with
    // posX 100 only kiosk mode would centre it.
    if ((firstPicture && f.posXPx == 0 && f.posYPx == 0) || f.kioskMode) {
        m_controller.centreWindow();
        if (firstPicture)
            surface.firstPictureArrived();
    }
}

void MirrorWeb::onDownloadFailed()
{
    // On failure the picture on show stays, but the window is made visible and the loader
    // released, as on success.
    m_progress.finish();
    m_controller.setWindowVisible(true);
    m_controller.pictureLoader().webPictureSettled();
}
