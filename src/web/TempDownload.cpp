/*
 * Reserves a temporary download file under a name derived from a seed text. reserve builds names
 * from seedText with a rising attempt number and creates each one exclusively, up to MaxAttempts
 * tries.
 */
#include "web/TempDownload.h"

#include "base/TextStamps.h"
#include "web/Md5.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int MaxAttempts = 1000;
}

QString TempDownload::seedText(const QString &computerName, const QDateTime &now, int attempt)
{
    // Attempt 0 gives "computer-<stamp>", and attempt 2 gives "computer-<stamp>-2".
    QString seed = computerName + u'-' + displayDateTime(now);
    if (attempt > 0)
        seed += u'-' + QString::number(attempt);
    return seed;
}

QString TempDownload::reserve(const QString &tempFolder, const QString &computerName, const QDateTime &now)
{
    if (tempFolder.isEmpty())
        return {}; // never the working folder
    const QDir folder(tempFolder);
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path = folder.filePath(md5Hex(seedText(computerName, now, attempt)) + QLatin1String(".tmp"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // If the exclusive open failed and nothing is at the path, not even a dangling link, the
        // folder itself cannot take files, so further names would fail the same way. If a file or
        // link is there, the next attempt adds a counter.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            return {}; // the folder itself refuses
    }
    return {};
}
