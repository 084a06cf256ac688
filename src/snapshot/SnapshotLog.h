#pragma once
#include <QDateTime>
#include <QString>

// The content folder's error log "KorvaCM.Log", which web page snapshots write: one line a
// failure, its fields separated by TAB.
namespace SnapshotLog {

// Computer, date and time as the desktop writes them, "Error", the subject (an address or a
// list file), then the error number and its description with nothing between them. Tabs and
// line breaks inside a field become blanks, so one failure stays one line of five fields.
QString line(const QString &computerName, const QDateTime &when, const QString &subject, qint64 errorNumber,
             const QString &description);

// Appends the line to <contentFolder>/KorvaCM.Log; every failure is ignored.
void append(const QString &contentFolder, const QString &line);

} // namespace SnapshotLog
