#pragma once
// The stand-in product web site as a child process, serving a private fixture folder on
// 127.0.0.1 and logging every request it gets.
#include "web/WebFetch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

class KorvaSite {
public:
    KorvaSite()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("root"));
        m_process.setProgram(QStringLiteral("python3"));
        m_process.setArguments({QStringLiteral(KORVA_BIN_DIR "/korva-site"), QStringLiteral("--root"), root(),
                                QStringLiteral("--log"), logPath()});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        // A loaded machine may take a while to start Python; the first line is all we need.
        QElapsedTimer started;
        started.start();
        if (m_process.waitForStarted(10000))
            while (!m_process.canReadLine() && m_process.state() == QProcess::Running && started.elapsed() < 30000)
                m_process.waitForReadyRead(1000);
        m_base = QString::fromLatin1(m_process.readLine()).trimmed();
        if (!running())
            qWarning() << "korva-site did not start:" << m_process.errorString() << m_process.state() << m_base;
    }
    ~KorvaSite()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    KorvaSite(const KorvaSite &) = delete;
    KorvaSite &operator=(const KorvaSite &) = delete;

    bool running() const { return m_base.startsWith(QLatin1String("http://127.0.0.1:")); }
    QString base() const { return m_base; }
    QString url(const QString &path) const { return m_base + path; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.log")); }

    // A fixture file; "a/b?q" answers the request "/a/b?q".
    void put(const QString &relative, const QByteArray &body) const
    {
        const QString path = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(body);
    }
    void remove(const QString &relative) const { QFile::remove(root() + u'/' + relative); }

    // The request lines, "GET /path?query", in the order they came; "cut GET /path?query"
    // follows one whose answer the client hung up on before it was whole.
    QStringList log() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void clearLog() const { QFile::remove(logPath()); }

    // "/_korva/mode?" with the given query: fail, stall, slow or ok, for one path or all.
    bool setMode(const QString &query) const
    {
        QNetworkAccessManager network;
        return WebFetch::fetchNow(network, url(QStringLiteral("/_korva/mode?") + query), WebOptions::forTexts(), nullptr).ok();
    }

    // A local port with nothing listening on it: connections to it are refused at once.
    static quint16 unusedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_base;
};
