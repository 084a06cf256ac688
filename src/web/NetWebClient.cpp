#include "web/NetWebClient.h"

#include "platform/Clock.h"
#include "sysinfo/SystemInfo.h"
#include "web/TempDownload.h"
#include "web/WebLog.h"
#include "web/NetModule.h"
#include "web/WebFetch.h"

#include <QFile>
#include <QSaveFile>

NetWebClient::NetWebClient(const SystemInfo &system, const Clock &clock)
    : m_system(system), m_clock(clock)
{
}

NetWebClient::~NetWebClient() = default;

QObject &NetWebClient::network()
{
    // Made at the first request: most starts never reach the network, and making one costs
    // time at every start.
    if (!m_network) {
        // Without the network module a plain object stands in, and every fetch fails.
        const NetModule::Api *net = NetModule::api();
        m_network.reset(net ? net->createManager() : new QObject);
    }
    return *m_network;
}

void NetWebClient::setTimeouts(int idleMs, int totalMs)
{
    m_files = m_files.withTimeouts(idleMs, totalMs);
    m_texts = m_texts.withTimeouts(idleMs, totalMs);
}

bool NetWebClient::downloadToFile(const QString &address, const QString &path)
{
    return download(address, path, m_files);
}

bool NetWebClient::download(const QString &address, const QString &path, const WebOptions &options)
{
    if (path.isEmpty())
        return false;
    // The body goes to a new file beside the target, which replaces the target only
    // when the download is whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCInfo(webLog).noquote() << "cannot save a download to" << path << "-" << file.errorString();
        return false;
    }
    if (!WebFetch::fetchNow(network(), address, options, &file).ok()) {
        file.cancelWriting(); // the new file is discarded, the target untouched
        return false;
    }
    if (!file.commit()) {
        qCInfo(webLog).noquote() << "cannot save a download to" << path << "-" << file.errorString();
        return false;
    }
    return true;
}

QString NetWebClient::downloadToTempFile(const QString &address, const WebOptions &options)
{
    const QString path = TempDownload::reserve(m_system.tempPath(), m_system.computerName(), m_clock.now());
    if (path.isEmpty())
        return {};
    if (download(address, path, options))
        return path;
    QFile::remove(path);
    return {};
}

QString NetWebClient::fetchText(const QString &address)
{
    const QString path = downloadToTempFile(address, m_texts);
    if (path.isEmpty())
        return {};
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromLocal8Bit(file.readAll());
    file.close();
    QFile::remove(path);
    return text;
}

QString NetWebClient::fetchFile(const QString &address)
{
    return downloadToTempFile(address, m_files);
}

QString NetWebClient::fetchFeed(const QString &address)
{
    return downloadToTempFile(address, m_texts);
}

void NetWebClient::sendWithoutWaiting(const QString &address)
{
    // The fetch keeps the body in memory (bounded like any text) and deletes itself when it
    // ends; one still running when the program ends goes with the network manager.
    auto *fetch = new WebFetch(network(), address, m_texts, nullptr, &network());
    QObject::connect(fetch, &WebFetch::finished, fetch, [fetch] {
        if (!fetch->result().ok())
            qCInfo(webLog).noquote() << "a request sent without waiting failed -" << fetch->result().description;
        fetch->deleteLater();
    });
    fetch->start();
}
