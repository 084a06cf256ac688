#pragma once
// A stand-in for the synchronous web calls, for unit tests of the logic above them: it
// answers from a table of addresses and records every address it was asked.
#include "web/WebClient.h"

#include <QMap>
#include <QStringList>

class FakeWebClient final : public WebClient {
public:
    QMap<QString, QString> answers; // address -> body; a missing address fails
    QStringList asked;

    bool DownloadToDisk(const QString &address, const QString &) override
    {
        asked << address;
        return answers.contains(address);
    }
    QString GetWebText(const QString &address) override
    {
        asked << address;
        return answers.value(address);
    }
    QString GetWebFile(const QString &address) override
    {
        asked << address;
        return {};
    }
    QString GetWebFeed(const QString &address) override
    {
        asked << address;
        return {};
    }
};
