// The network module: the one place that calls into Qt Network. Built as libkorvanet.so and
// loaded by NetModule::api() at the first fetch.
#include "web/NetModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QObject *createManager()
{
    auto *manager = new QNetworkAccessManager;
    // With no cache set, the manager neither stores responses nor serves them from a cache.
    manager->setCache(nullptr);
    return manager;
}

QIODevice *get(QObject *manager, const QUrl &url, const NetModule::RequestOptions &options)
{
    // Anything that is not a QNetworkAccessManager yields nullptr instead of a reply, and the
    // caller must handle that.
    auto *network = qobject_cast<QNetworkAccessManager *>(manager);
    if (!network)
        return nullptr;
    QNetworkRequest request(url);
    // Every request goes to the network and is never saved, matching the cacheless manager.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed only when they do not lower security, such as HTTPS to HTTP, and at
    // most options.maxRedirects times.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(options.maxRedirects);
    request.setTransferTimeout(options.idleTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    return network->get(request);
}

void state(const QIODevice *device, NetModule::ReplyState &into)
{
    // A device that is not a network reply leaves every field of into untouched.
    const auto *reply = qobject_cast<const QNetworkReply *>(device);
    if (!reply)
        return;
    // An absent status attribute converts to 0, for example before headers arrive or for a
    // non-HTTP address.
    into.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    into.error = reply->error();
    into.errorText = reply->errorString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 marks a missing Content-Length header, so 0 still means an empty body.
    into.contentLength = length.isValid() ? length.toLongLong() : -1;
    into.running = reply->isRunning();
}

void abort(QIODevice *device)
{
    if (auto *reply = qobject_cast<QNetworkReply *>(device))
        reply->abort();
}

// Aggregate initialisation: the four functions fill NetModule::Api's members in their declared
// order.
const NetModule::Api functions{createManager, get, state, abort};

} // namespace

// C linkage keeps the symbol name unmangled so the loader can find it by name; the table is
// static, so the returned pointer stays valid for the whole run.
extern "C" Q_DECL_EXPORT const NetModule::Api *korvaNetApi()
{
    return &functions;
}
