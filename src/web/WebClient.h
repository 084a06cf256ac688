#pragma once
#include <QString>

// The synchronous web calls, behind an interface so that the window and start-up can be
// tested with a stand-in. Every call blocks until it ends (bounded by WebLimits) and
// reports a failure as false or an empty text.
class WebClient {
public:
    virtual ~WebClient() = default;

    // Downloads the address into the file at path, fetching the newest version. The file
    // is replaced only when the whole download succeeded; a failure leaves it as it was.
    virtual bool downloadToFile(const QString &address, const QString &path) = 0;
    // The body as text; empty on failure. No temporary file stays behind.
    virtual QString fetchText(const QString &address) = 0;
    // A new temporary file holding the body, which the caller deletes; empty on failure.
    virtual QString fetchFile(const QString &address) = 0;
    // The same for a feed (a playlist text, bounded like every text answer).
    virtual QString fetchFeed(const QString &address) = 0;
    // A request whose answer nobody needs (a usage report): the caller goes on at once and
    // the request ends on its own, bounded like a text. Stand-ins may simply fetch it.
    virtual void sendWithoutWaiting(const QString &address) { fetchText(address); }
};
