#pragma once
#include "web/WebLimits.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QIODevice;

// How a request ended.
struct WebResult {
    enum Kind { Ok, BadAddress, NetworkError, HttpError, TimedOut, TooLarge, WriteFailed };
    Kind kind = Ok;
    int number = 0;      // HTTP status for HttpError, Qt's network error code otherwise
    QString description; // for the user of a failure event; empty on success
    bool ok() const { return kind == Ok; }
};

// One GET of an http or https address, bypassing every cache, bounded by WebOptions, through
// a network access manager of the network module (NetModule), seen here as a QObject.
// The body goes to a sink device as it arrives, or is kept in memory when there is none.
// Only a 2xx answer counts as success; an error status's body is never delivered.
// finished() is emitted once, later than start(), and never after cancel().
class WebFetch final : public QObject {
    Q_OBJECT
public:
    WebFetch(QObject &network, QString address, WebOptions options,
             QIODevice *sink = nullptr, QObject *parent = nullptr);
    ~WebFetch() override;

    void start();
    // Ends the request quietly: no further signal.
    void cancel();

    const WebResult &result() const { return m_result; }
    const QByteArray &body() const { return m_body; }
    qint64 received() const { return m_received; }
    bool done() const { return m_done; }

    // Runs one request to its end in a local event loop that leaves user input waiting;
    // the total time-out bounds the wait.
    static WebResult fetchNow(QObject &network, const QString &address,
                              const WebOptions &options, QIODevice *sink, QByteArray *body = nullptr);

signals:
    void progress(qint64 received);
    void finished();

private slots:
    // Connected by name: the reply's own class is Qt Network's, which only the module links.
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();

private:
    void fail(WebResult::Kind kind, int number, const QString &description);
    void finish();
    void dropReply();
    bool answeredWithSuccess() const;

    QObject &m_network;
    QString m_address;
    WebOptions m_options;
    QPointer<QIODevice> m_sink;
    QPointer<QIODevice> m_reply;
    QTimer m_deadline;
    QByteArray m_body;
    qint64 m_received = 0;
    WebResult m_result;
    bool m_done = false;
};
