#pragma once
#include <QList>
#include <QString>

#include <functional>

class EventPump;

struct FolderEntry {
    // Links to folders are never entered (a link back up the tree would loop for ever), and
    // anything that is neither a regular file nor a folder (a pipe, a socket, a device, a
    // dangling link) is never offered as a picture: opening a pipe would block the window.
    enum Kind { File, Folder, LinkedFolder, Special };
    QString name;
    Kind kind = Special;
    // Read only for the files the caller asks about (following a link to its file);
    // size stays -1 when it was not asked for or could not be read.
    qint64 size = -1;
    qint64 modifiedMs = 0; // since the epoch
};

using DetailsWanted = std::function<bool(const FolderEntry &)>;

// The entries of one folder without "." and "..", in name order with letter case ignored,
// so lists come out the same on every run and file system. Returns false (and no entries)
// when the folder can't be read. The pump, when given, ticks once per entry read. Size and
// time are read, relative to the open folder, for the files wantDetails accepts.
bool listFolder(const QString &folder, QList<FolderEntry> &entries, EventPump *pump = nullptr,
                const DetailsWanted &wantDetails = {});

// Whether the folder holds an entry that 'accept' takes, read only as far as the first one
// and in no particular order: an existence test needs no sorted list. False when the folder
// can't be read. Entries carry no size or time.
bool folderHoldsAny(const QString &folder, const std::function<bool(const FolderEntry &)> &accept);
