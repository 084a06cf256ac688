#pragma once
// A stand-in for the synchronous web calls, for unit tests of the logic above them: it
// answers from a table of addresses and records every address it was asked.
#include "web/WebClient.h"

#include <QFile>
#include <QMap>
#include <QStringList>

class FakeWebClient final : public WebClient {
public:
    QMap<QString, QString> answers; // address -> body; a missing address fails
    QMap<QString, QByteArray> files; // address -> bytes that downloadToFile writes
    QStringList asked;

    bool downloadToFile(const QString &address, const QString &path) override
    {
        asked << address;
        if (files.contains(address)) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(files.value(address)) == files.value(address).size();
        }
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
