#pragma once
#include "web/WebLimits.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class Clock;
class WebFetch;

// The background picture download: one address at a time into memory. Its events arrive
// on the thread that owns it, between other events. A new startDownload cancels the
// running download, so only the last requested picture arrives; a cancelled download
// raises no event at all.
class KorvaPix final : public QObject {
    Q_OBJECT
public:
    explicit KorvaPix(QObject *parent = nullptr);
    // The clock stays owned by the caller and must outlive this object.
    KorvaPix(const Clock &clock, QObject *parent = nullptr);
    ~KorvaPix() override;

    // An empty address does nothing. Every download fetches the newest version; with
    // lastCopyOnFailure, a failed one takes the last good copy of the same address instead.
    void startDownload(const QString &address, bool lastCopyOnFailure = false);
    void cancelDownload();
    // Writes the held bytes to the file, replacing it in one step. False when no bytes are
    // held (as after a failed download) or the file cannot be written; the file is then
    // left as it was.
    bool saveAs(const QString &fileName) const;
    // The picture in the bytes, turned upright by its EXIF orientation; a null image when
    // the bytes hold no picture that can be read.
    static QImage decodePicture(const QByteArray &bytes);

    // A download was started and neither completed nor failed since (a cancelled one
    // still counts until the next start).
    bool isBusy() const { return m_startTick != 0; }
    // The bytes received so far, or in full once the download completed.
    QByteArray bytes() const;
    // Milliseconds of the last completed or failed download; 0 while one runs.
    quint32 duration() const { return m_duration; }

    void setTimeouts(int idleMs, int totalMs);

signals:
    void downloadProgress(qint32 byteCount);
    void downloadComplete(qint32 byteCount);
    void downloadFailed(qint32 errorNumber, const QString &errorText);

private:
    void onFinished();
    void complete(const QByteArray &bytes);
    void remember(const QString &address, const QByteArray &bytes);
    quint32 ticks() const;

    std::unique_ptr<Clock> m_ownClock;
    const Clock &m_clock;
    QObject &network();
    std::unique_ptr<QObject> m_network;
    QPointer<WebFetch> m_fetch;
    QString m_address;
    bool m_lastCopyOnFailure = false;
    WebOptions m_options = WebOptions::forFiles();
    quint32 m_startTick = 0;
    quint32 m_duration = 0;
    QByteArray m_bytes;
    qint32 m_byteCount = 0;
    // The last good copy of each address fetched with lastCopyOnFailure.
    QHash<QString, QByteArray> m_lastGood;
};
