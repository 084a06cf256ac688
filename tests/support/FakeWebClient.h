#pragma once
// A stand-in for the synchronous web calls, for unit tests of the logic above them: it
// answers from a table of addresses and records every address it was asked. Downloads and
// feeds write the answer's bytes where the real client would.
#include "web/WebClient.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

class FakeWebClient final : public WebClient {
public:
    QMap<QString, QString> answers; // address -> body (UTF-8); a missing address fails
    QMap<QString, QByteArray> files; // address -> bytes that downloadToFile writes instead
    QStringList asked;

    bool downloadToFile(const QString &address, const QString &path) override
    {
        asked << address;
        if (files.contains(address))
            return write(path, files.value(address));
        if (!answers.contains(address))
            return false;
        return write(path, answers.value(address).toUtf8());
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
        if (!answers.contains(address))
            return {};
        const QString path = QDir::temp().filePath(QStringLiteral("fake-feed-%1.tmp").arg(asked.size()));
        return write(path, answers.value(address).toUtf8()) ? path : QString();
    }

private:
    static bool write(const QString &path, const QByteArray &body)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(body) == body.size();
    }
};
