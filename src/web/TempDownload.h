#pragma once
#include <QDateTime>
#include <QString>

// Temporary download files: 32 lower-case hexadecimal digits and ".tmp" in the temporary
// folder, the digits being the MD5 of the computer name, "-" and the present date and time.
// The file is created here, empty and exclusively, so that two downloads within one
// second (or a name planted in a shared folder beforehand) never share a file: when the
// name is taken, a counter joins the hashed text until a free name is found.
namespace TempDownload {
// The hashed text for attempt n (0 first): computer "-" date and time, then "-" n.
QString seedText(const QString &computerName, const QDateTime &now, int attempt);
// Creates the file and returns its path; empty when no file could be created.
QString reserve(const QString &tempFolder, const QString &computerName, const QDateTime &now);
} // namespace TempDownload
