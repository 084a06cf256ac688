#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One match of the recursive file search.
struct FoundFile {
    QString fileName;
    QString fileType;  // extension without its dot, at most 15 characters; "Folder" for a folder
    QString folder;    // the folder that holds it, without a trailing "/"
    QDateTime modified; // files only; in UTC (toLocalTime() to show it)
    qint32 sizeKb = 0;  // files only: bytes / 1024, rounded
    QString entryKind;  // "FILE" or "DIR"
};

// Searches startFolder for names matching pattern (shell wildcards, case ignored; a pattern
// without "*" is wrapped: "*" & pattern when it holds a dot, else "*" & pattern & "*").
// Depth first: a sub-folder is searched as soon as it is met, before the next entry. Names
// beginning with "." never match and such folders are never entered; links to folders are
// not entered either. Folders are visited in name order. Pending window events run every
// few milliseconds while it works. count is the number of records returned, examined the
// entries looked at, seconds the time taken. An empty, missing or unreadable start folder
// finds nothing. Without readDetails the records of files carry no size and time, which
// spares one look-up per match when only the paths are wanted.
QList<FoundFile> searchFiles(const QString &startFolder, const QString &pattern, qint32 &count,
                             qint32 &examined, qint32 &seconds, bool includeFiles,
                             bool includeFolders, bool recurse, bool readDetails = true);
