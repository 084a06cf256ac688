/*
 * Builds one tab-separated failure line and appends it to the content folder's snapshot log,
 * flattening each caller text first.
 */
#include "snapshot/SnapshotLog.h"

#include "base/FileHelpers.h"
#include "base/TextStamps.h"
#include "config/MeetingPoints.h"

namespace {

QString field(QString text)
{
    // Each tab, carriage return or line feed becomes one blank, so "a\tb" reads "a b".
    for (QChar &c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

} // namespace

namespace SnapshotLog {

QString line(const QString &computerName, const QDateTime &when, const QString &subject, qint64 errorNumber,
             const QString &description)
{
    return QStringList{field(computerName), displayDateTime(when), QStringLiteral("Error"), field(subject),
                       QString::number(errorNumber) + field(description)}
        .join(u'\t');
}

void append(const QString &contentFolder, const QString &line)
{
    FileHelpers::logToFile(contentFolder + u'/' + QLatin1String(LocalFile::SnapshotLog), line, false);
}

} // namespace SnapshotLog
