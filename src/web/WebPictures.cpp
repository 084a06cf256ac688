/*
 * Relays the background picture download as its own signals. Progress counts pass straight
 * through, a finished download is decoded into a picture, and a failure passes on unchanged.
 * fetchNow bypasses the download and goes to the web client.
 */
#include "web/WebPictures.h"

#include "web/WebClient.h"

WebPictures::WebPictures(WebClient &web, QObject *parent) : QObject(parent), m_web(web)
{
    // The 32-bit count from the download widens to the signal's 64-bit byte count.
    connect(&m_download, &KorvaPix::downloadProgress, this, [this](qint32 n) { emit progress(n); });
    connect(&m_download, &KorvaPix::downloadComplete, this,
            [this] { emit arrived(KorvaPix::decodePicture(m_download.bytes())); });
    connect(&m_download, &KorvaPix::downloadFailed, this, &WebPictures::failed);
}

void WebPictures::startDownload(const QString &address)
{
    // Emitted before starting, so listeners see 0 ahead of any count from this download.
    emit progress(0);
    m_download.startDownload(address);
}

QString WebPictures::fetchNow(const QString &address)
{
    return m_web.fetchFile(address);
}
