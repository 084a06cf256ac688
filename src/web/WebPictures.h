#pragma once
#include "web/KorvaPix.h"

#include <QImage>
#include <QObject>
#include <QString>

class WebClient;

// Pictures from web addresses, for the picture loader. A JPEG (fetchedInBackground) comes
// through the background download and arrives later, as arrived() or failed(); only the
// last download asked for arrives. Any other picture is fetched at once into a temporary file.
class WebPictures final : public QObject {
    Q_OBJECT
public:
    explicit WebPictures(WebClient &web, QObject *parent = nullptr);

    void startDownload(const QString &address);
    // The picture fetched now, in a temporary file the caller removes; empty when it failed.
    QString fetchNow(const QString &address);

signals:
    // The bytes of the running download so far; 0 as it starts.
    void progress(qint64 byteCount);
    // A download ended: with the picture in it (a null picture when the bytes hold none).
    void arrived(const QImage &picture);
    void failed();

private:
    WebClient &m_web;
    KorvaPix m_download;
};
