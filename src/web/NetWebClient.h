#pragma once
#include "web/WebClient.h"
#include "web/WebLimits.h"

#include <memory>

class Clock;
class QObject;
class SystemInfo;

// The web calls over Qt Network. Temporary files go to the system's temporary folder,
// named after the computer and the time (TempDownload).
class NetWebClient final : public WebClient {
public:
    NetWebClient(const SystemInfo &system, const Clock &clock);
    ~NetWebClient() override;

    bool downloadToFile(const QString &address, const QString &path) override;
    QString fetchText(const QString &address) override;
    QString fetchFile(const QString &address) override;
    QString fetchFeed(const QString &address) override;
    void sendWithoutWaiting(const QString &address) override;

    // Both time-outs for every later call (tests shorten them).
    void setTimeouts(int idleMs, int totalMs);

private:
    bool download(const QString &address, const QString &path, const WebOptions &options);
    QString downloadToTempFile(const QString &address, const WebOptions &options);

    const SystemInfo &m_system;
    const Clock &m_clock;
    QObject &network();
    std::unique_ptr<QObject> m_network;
    WebOptions m_files = WebOptions::forFiles();
    WebOptions m_texts = WebOptions::forTexts();
};
