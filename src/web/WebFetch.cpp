#include "web/WebFetch.h"

#include "web/NetModule.h"
#include "web/WebLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
// For its error numbers alone: its functions are the network module's to call.
#include <QNetworkReply>
#include <QUrl>

namespace {

NetModule::RequestOptions requestOptions(const WebOptions &options)
{
    NetModule::RequestOptions o;
    o.idleTimeoutMs = options.idleTimeoutMs;
    o.maxRedirects = WebLimits::MaxRedirects;
    o.userAgent = QStringLiteral("KorvaDovodi/%1.%2").arg(KORVA_VERSION_MAJOR).arg(KORVA_VERSION_MINOR).toLatin1();
    return o;
}

NetModule::ReplyState stateOf(const QIODevice *reply)
{
    NetModule::ReplyState state;
    if (const NetModule::Api *net = NetModule::api(); net && reply)
        net->state(reply, state);
    return state;
}

} // namespace

WebFetch::WebFetch(QObject &network, QString address, WebOptions options,
                   QIODevice *sink, QObject *parent)
    : QObject(parent), m_network(network), m_address(std::move(address)), m_options(options), m_sink(sink)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(WebResult::TimedOut, QNetworkReply::TimeoutError, QStringLiteral("The download timed out"));
    });
}

WebFetch::~WebFetch()
{
    dropReply();
}

void WebFetch::start()
{
    const QUrl url(m_address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] {
            fail(WebResult::BadAddress, QNetworkReply::ProtocolUnknownError, QStringLiteral("Not a web address"));
        });
        return;
    }
    const NetModule::Api *net = NetModule::api();
    QIODevice *reply = net ? net->get(&m_network, url, requestOptions(m_options)) : nullptr;
    if (!reply) {
        QTimer::singleShot(0, this, [this] {
            fail(WebResult::NetworkError, QNetworkReply::UnknownNetworkError, QStringLiteral("Network support is missing"));
        });
        return;
    }
    qCDebug(webLog).noquote() << "fetching" << addressForLog(m_address);
    m_deadline.start(m_options.totalTimeoutMs);
    m_reply = reply;
    connect(reply, SIGNAL(metaDataChanged()), this, SLOT(onMetaData()));
    connect(reply, &QIODevice::readyRead, this, &WebFetch::onReadyRead);
    connect(reply, SIGNAL(finished()), this, SLOT(onReplyFinished()));
}

void WebFetch::cancel()
{
    m_done = true;
    m_deadline.stop();
    dropReply();
}

bool WebFetch::answeredWithSuccess() const
{
    const int status = stateOf(m_reply).httpStatus;
    return status >= 200 && status < 300;
}

void WebFetch::onMetaData()
{
    if (!m_reply || !answeredWithSuccess())
        return;
    const qint64 length = stateOf(m_reply).contentLength;
    if (length > m_options.maxBytes)
        fail(WebResult::TooLarge, QNetworkReply::UnknownContentError, QStringLiteral("The download is too large"));
    else if (length >= 0 && !m_sink && m_body.isEmpty())
        m_body.reserve(length);
}

void WebFetch::onReadyRead()
{
    if (!m_reply || m_done || !m_reply->isReadable())
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty() || !answeredWithSuccess())
        return; // an error page is no content
    if (m_received + chunk.size() > m_options.maxBytes) {
        fail(WebResult::TooLarge, QNetworkReply::UnknownContentError, QStringLiteral("The download is too large"));
        return;
    }
    if (m_sink) {
        if (m_sink->write(chunk) != chunk.size()) {
            fail(WebResult::WriteFailed, QNetworkReply::UnknownContentError, m_sink->errorString());
            return;
        }
    } else {
        m_body.append(chunk);
    }
    m_received += chunk.size();
    emit progress(m_received);
}

void WebFetch::onReplyFinished()
{
    if (!m_reply || m_done)
        return;
    onReadyRead();
    if (m_done)
        return;
    const NetModule::ReplyState state = stateOf(m_reply);
    const int status = state.httpStatus;
    const auto error = QNetworkReply::NetworkError(state.error);
    if (status >= 300 || (error == QNetworkReply::NoError && status < 200))
        fail(WebResult::HttpError, status, QStringLiteral("The server answered %1").arg(status));
    else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        fail(WebResult::TimedOut, QNetworkReply::TimeoutError, QStringLiteral("The download timed out"));
    else if (error != QNetworkReply::NoError)
        fail(WebResult::NetworkError, int(error), state.errorText);
    else
        finish();
}

void WebFetch::fail(WebResult::Kind kind, int number, const QString &description)
{
    if (m_done)
        return;
    m_result = {kind, number, description};
    qCInfo(webLog).noquote() << "download failed:" << addressForLog(m_address) << "-" << description
                             << QStringLiteral("(%1)").arg(number);
    finish();
}

void WebFetch::finish()
{
    m_done = true;
    m_deadline.stop();
    dropReply();
    emit finished();
}

void WebFetch::dropReply()
{
    if (!m_reply)
        return;
    QIODevice *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    // A reply exists only where the module was loaded.
    if (stateOf(reply).running)
        NetModule::api()->abort(reply);
    reply->deleteLater();
}

WebResult WebFetch::fetchNow(QObject &network, const QString &address,
                             const WebOptions &options, QIODevice *sink, QByteArray *body)
{
    WebFetch fetch(network, address, options, sink);
    QEventLoop loop;
    connect(&fetch, &WebFetch::finished, &loop, &QEventLoop::quit);
    fetch.start();
    if (!fetch.done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The wait ended before the request did: the program is ending, and the request is given
    // up like any other that fails, so nothing half-fetched is taken for a whole answer.
    if (!fetch.done())
        fetch.fail(WebResult::NetworkError, QNetworkReply::OperationCanceledError, QStringLiteral("The program is ending"));
    if (body)
        *body = fetch.body();
    return fetch.result();
}
