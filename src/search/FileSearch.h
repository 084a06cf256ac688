#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One match of the recursive file search. Size and time are read from the file system only
// when asked: a search of a hundred thousand files would otherwise spend most of its time
// looking up details nobody shows.
struct FoundFile {
    QString fileName;
    QString folder; // the folder that holds it, without a trailing "/"
    bool isFolder = false;

    // Extension without its dot, at most 15 characters; "Folder" for a folder.
    QString fileType() const;
    // "FILE" or "DIR".
    QString entryKind() const;

    struct Details {
        QDateTime modified; // in UTC (toLocalTime() to show it); invalid when unreadable
        qint32 sizeKb = 0;  // bytes / 1024, rounded
    };
    // Files only (following a link to its file); a folder, or a file whose details cannot be
    // read, gets no time and size 0.
    Details readDetails() const;
};

// Searches startFolder for names matching pattern (shell wildcards, case ignored; a pattern
// without "*" is wrapped: "*" & pattern when it holds a dot, else "*" & pattern & "*").
// Depth first: a sub-folder is searched as soon as it is met, before the next entry. Names
// beginning with "." never match and such folders are never entered; links to folders are
// not entered either. Folders are visited in name order. Pending window events run every
// few milliseconds while it works. count is the number of records returned, examined the
// entries looked at, seconds the time taken. An empty, missing or unreadable start folder
// finds nothing. With most at 0 or more the search ends once it has that many records: the
// first ones in its order, which need nothing of the rest of the tree.
QList<FoundFile> searchFiles(const QString &startFolder, const QString &pattern, qint32 &count,
                             qint32 &examined, qint32 &seconds, bool includeFiles,
                             bool includeFolders, bool recurse, qsizetype most = -1);
