#pragma once
// A stand-in desktop service from tests/tools (screensaver_standin.py [--gnome],
// portal_standin.py), run on the session bus of the test; it logs each call it takes, one a
// line, to its log file.
#include "E2e.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace e2e {

struct StandInService {
    QProcess process;
    QString log;

    StandInService(const QString &script, const QString &logPath, const QStringList &options = {}) : log(logPath)
    {
        // Debian's own interpreter: the D-Bus bindings come as its packages.
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(KORVA_SOURCE_DIR "/tests/tools/") + script, log} + options);
    }
    ~StandInService()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
    // Whether the service said it is on the bus.
    bool ready()
    {
        QByteArray out;
        waitFor([&] {
            out += process.readAllStandardOutput();
            return out.contains("ready") || process.state() == QProcess::NotRunning;
        });
        return out.contains("ready");
    }
    QStringList calls() const
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool callsAre(const QStringList &expected) const
    {
        return waitFor([&] { return calls() == expected; });
    }
};

} // namespace e2e
