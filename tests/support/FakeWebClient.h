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

    bool downloadToFile(const QString &address, const QString &) override
    {
        asked << address;
        return answers.contains(address);
    }
    QString fetchText(const QString &address) override
    {
        asked << address;
        return answers.value(address);
    }
    QString fetchFile(const QString &address) override
    {
        asked << address;
        return {};
    }
    QString fetchFeed(const QString &address) override
    {
        asked << address;
        return {};
    }
};
