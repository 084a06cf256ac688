#pragma once
#include <QList>
#include <QString>

class EventPump;

struct FolderEntry {
    // Links to folders are never entered (a link back up the tree would loop for ever), and
    // anything that is neither a regular file nor a folder (a pipe, a socket, a device, a
    // dangling link) is never offered as a picture: opening a pipe would block the window.
    enum Kind { File, Folder, LinkedFolder, Special };
    QString name;
    Kind kind = Special;
};

// The entries of one folder without "." and "..", in name order with letter case ignored,
// so lists come out the same on every run and file system. Returns false (and no entries)
// when the folder can't be read. The pump, when given, ticks once per entry read.
bool ListFolder(const QString &folder, QList<FolderEntry> &entries, EventPump *pump = nullptr);
