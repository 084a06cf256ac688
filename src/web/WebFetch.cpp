/*
 * Runs one bounded HTTP GET as an event-driven object. start checks the address and issues the
 * request, and the reply's signals drive onMetaData, onReadyRead and onReplyFinished. Every
 * outcome ends in fail or finish, which set m_done, stop the deadline, drop the reply and emit
 * finished once. Body bytes go to the sink or into m_body and are counted against maxBytes as they
 * arrive. fetchNow wraps one fetch in a local event loop for callers that must block.
 */
#include "web/WebFetch.h"

#include "web/WebLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QNetworkRequest makeRequest(const QUrl &url, const WebOptions &options)
{
    QNetworkRequest request(url);
    // The request always goes to the network and is never saved in a cache, so a file changed on
    // the server is fetched fresh.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // This policy refuses a redirect from https to http, and the redirect count is capped as well.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(WebLimits::MaxRedirects);
    // The transfer timeout fires when no bytes move for this long; it is separate from the total
    // deadline timer.
    request.setTransferTimeout(options.idleTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KorvaDovodi/%1.%2")
                                                            .arg(KORVA_VERSION_MAJOR)
                                                            .arg(KORVA_VERSION_MINOR));
    return request;
}

int httpStatus(const QNetworkReply *reply)
{
    // A missing status reads as 0, for example after a network failure before any headers arrived.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

WebFetch::WebFetch(QNetworkAccessManager &network, QString address, WebOptions options,
                   QIODevice *sink, QObject *parent)
    : QObject(parent), m_network(network), m_address(std::move(address)), m_options(options), m_sink(sink)
{
    m_deadline.setSingleShot(true);
    // The total deadline counts from start regardless of progress, and its expiry is reported as a
    // time-out.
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
    // TolerantMode accepts common slips such as unescaped spaces; only http or https with a host
    // gets past the check.
    const QUrl url(m_address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] {
            fail(WebResult::BadAddress, QNetworkReply::ProtocolUnknownError, QStringLiteral("Not a web address"));
        });
        return;
    }
    qCDebug(webLog).noquote() << "fetching" << addressForLog(m_address);
    // The deadline starts before get, so connecting counts against the total as well.
    m_deadline.start(m_options.totalTimeoutMs);
    m_reply = m_network.get(makeRequest(url, m_options));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WebFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &WebFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &WebFetch::onReplyFinished);
}

void WebFetch::cancel()
{
    // m_done is set first, so fail, finish and any queued handler do nothing and finished is never
    // emitted.
    m_done = true;
    m_deadline.stop();
    dropReply();
}

bool WebFetch::answeredWithSuccess() const
{
    // Before headers arrive the status is 0, so this is false.
    const int status = httpStatus(m_reply);
    return status >= 200 && status < 300;
}

void WebFetch::onMetaData()
{
    if (!m_reply || !answeredWithSuccess())
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length above the limit ends the request before any body is read. Without a sink,
    // a declared length within the limit reserves m_body in one step.
    if (length.isValid() && length.toLongLong() > m_options.maxBytes)
        fail(WebResult::TooLarge, QNetworkReply::UnknownContentError, QStringLiteral("The download is too large"));
    else if (length.isValid() && !m_sink && m_body.isEmpty())
        m_body.reserve(length.toLongLong());
}

void WebFetch::onReadyRead()
{
    if (!m_reply || m_done || !m_reply->isReadable())
        return;
    const QByteArray chunk = m_reply->readAll();
    // readAll has already consumed the bytes, so the body of an error page is drained and thrown
    // away.
    if (chunk.isEmpty() || !answeredWithSuccess())
        return; // an error page is no content
    // With 10 bytes left under the limit, a 20-byte chunk fails. The check comes before writing,
    // so neither sink nor body ever holds more than maxBytes.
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
    // Bytes still waiting in the reply are taken before the outcome is judged; a size or write
    // failure there sets m_done and ends here.
    onReadyRead();
    if (m_done)
        return;
    const int status = httpStatus(m_reply);
    const QNetworkReply::NetworkError error = m_reply->error();
    // A status of 300 or above is an HTTP error even when Qt also reports a network error. A
    // status below 200 with no error, such as 0, is one too. A network error with status 0 falls
    // to the later branches.
    if (status >= 300 || (error == QNetworkReply::NoError && status < 200))
        fail(WebResult::HttpError, status, QStringLiteral("The server answered %1").arg(status));
    else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        fail(WebResult::TimedOut, QNetworkReply::TimeoutError, QStringLiteral("The download timed out"));
    else if (error != QNetworkReply::NoError)
        fail(WebResult::NetworkError, int(error), m_reply->errorString());
    else
        finish();
}

void WebFetch::fail(WebResult::Kind kind, int number, const QString &description)
{
    // Only the first outcome is recorded, so a deadline firing after success, or a second failure,
    // changes nothing.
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
    // m_reply is cleared before disconnecting and aborting, so any handler reached during abort
    // finds no reply and returns.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    // deleteLater rather than delete, because this can run inside one of the reply's own signal
    // handlers.
    reply->deleteLater();
}

WebResult WebFetch::fetchNow(QNetworkAccessManager &network, const QString &address,
                             const WebOptions &options, QIODevice *sink, QByteArray *body)
{
    // The fetch lives on the stack, and its destructor drops any reply still held when this
    // returns.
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
    // The body is handed over whatever the result; after a failure it holds only what arrived
    // before the end.
    if (body)
        *body = fetch.body();
    return fetch.result();
}
