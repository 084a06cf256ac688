/*
 * Lists the entries of one folder with the POSIX directory calls and sorts them by name. For each
 * raw name read, kindOf classifies it from the type the directory reports, calling stat or lstat
 * only for links and unknown types. ListFolder then hands the whole list to sortByName, so callers
 * see a stable order. The optional pump is ticked inside the read loop, between entries.
 */
#include "search/FolderListing.h"

#include "search/EventPump.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {
// Maps a stat result to a kind; pipes, sockets and devices all become Special.
FolderEntry::Kind kindOfStat(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return FolderEntry::Folder;
    if (S_ISREG(st.st_mode))
        return FolderEntry::File;
    return FolderEntry::Special;
}

// Returns Folder or File straight from the reported type. A link is followed with stat: a link to
// a folder becomes LinkedFolder, a link to a file becomes File, and a dangling link becomes
// Special. An unknown type is resolved with lstat, so the recursion goes at most one level deep.
FolderEntry::Kind kindOf(const QByteArray &path, unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return FolderEntry::Folder;
    case DT_REG:
        return FolderEntry::File;
    case DT_LNK: {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0)
            return FolderEntry::Special;
        const FolderEntry::Kind target = kindOfStat(st);
        return target == FolderEntry::Folder ? FolderEntry::LinkedFolder : target;
    }
    case DT_UNKNOWN: {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return FolderEntry::Special;
        if (S_ISLNK(st.st_mode))
            return kindOf(path, DT_LNK);
        return kindOfStat(st);
    }
    default:
        return FolderEntry::Special;
    }
}

// The case-folded key is made once per entry rather than in every comparison. Names that fold
// alike, such as "Apple" and "apple", are ordered by their exact text, so the order never depends
// on what readdir returned.
void sortByName(QList<FolderEntry> &entries)
{
    struct Keyed {
        QString key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.push_back({entries[i].name.toCaseFolded(), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return entries[a.index].name < entries[b.index].name;
    });
    QList<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(entries[k.index]));
    entries = std::move(sorted);
}
} // namespace

bool ListFolder(const QString &folder, QList<FolderEntry> &entries, EventPump *pump)
{
    // Cleared first, so every false return leaves the list empty.
    entries.clear();
    if (folder.isEmpty())
        return false;
    QByteArray base = QFile::encodeName(folder);
    if (!base.endsWith('/'))
        base += '/';
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return false;
    while (const dirent *d = ::readdir(dir)) {
        const char *raw = d->d_name;
        // Skips exactly "." and ".."; other names starting with a dot, such as ".hidden", are
        // kept.
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        entries.append({QFile::decodeName(raw), kindOf(base + raw, d->d_type)});
        if (pump)
            pump->tick();
    }
    ::closedir(dir);
    sortByName(entries);
    return true;
}
