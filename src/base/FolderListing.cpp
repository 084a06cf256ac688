#include "base/FolderListing.h"

#include "base/EventPump.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
FolderEntry::Kind kindOfStat(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return FolderEntry::Folder;
    if (S_ISREG(st.st_mode))
        return FolderEntry::File;
    return FolderEntry::Special;
}

// Names are looked up relative to the open folder: no walk down the whole path per entry.
FolderEntry::Kind kindOf(int folderFd, const char *name, unsigned char type)
{
    struct stat st {};
    switch (type) {
    case DT_DIR:
        return FolderEntry::Folder;
    case DT_REG:
        return FolderEntry::File;
    case DT_LNK: {
        if (::fstatat(folderFd, name, &st, 0) != 0)
            return FolderEntry::Special;
        const FolderEntry::Kind target = kindOfStat(st);
        return target == FolderEntry::Folder ? FolderEntry::LinkedFolder : target;
    }
    case DT_UNKNOWN:
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return FolderEntry::Special;
        return S_ISLNK(st.st_mode) ? kindOf(folderFd, name, DT_LNK) : kindOfStat(st);
    default:
        return FolderEntry::Special;
    }
}

void readDetails(int folderFd, const char *name, FolderEntry &entry)
{
    struct stat st {};
    if (::fstatat(folderFd, name, &st, 0) != 0)
        return;
    entry.size = st.st_size;
    entry.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Keys are folded once, not at every comparison. Sorted in runs that are merged pairwise,
// with window events let through between the steps, so a folder of a hundred thousand
// names does not hold the window still while it is put in order.
void sortByName(QList<FolderEntry> &entries, EventPump *pump)
{
    struct Keyed {
        QString key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.push_back({entries[i].name.toCaseFolded(), i});
    const auto before = [&](const Keyed &a, const Keyed &b) {
        const int byKey = QString::compare(a.key, b.key);
        return byKey != 0 ? byKey < 0 : entries[a.index].name < entries[b.index].name;
    };
    const auto end = keyed.end();
    constexpr qsizetype run = 4096;
    for (auto first = keyed.begin(); first < end; first += qMin(run, end - first)) {
        std::sort(first, first + qMin(run, end - first), before);
        if (pump)
            pump->tick();
    }
    for (qsizetype width = run; width < qsizetype(keyed.size()); width *= 2) {
        for (auto first = keyed.begin(); end - first > width; first += qMin(2 * width, end - first)) {
            std::inplace_merge(first, first + width, first + qMin(2 * width, end - first), before);
            if (pump)
                pump->tick();
        }
    }
    QList<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(entries[k.index]));
    entries = std::move(sorted);
}

// Reads the folder once, handing each entry but "." and ".." to visit with the folder's
// descriptor and the raw name; visit answers false to stop. False when the folder cannot
// be opened.
template <typename Visit>
bool forEachEntry(const QString &folder, Visit visit)
{
    if (folder.isEmpty())
        return false;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent *d = ::readdir(dir)) {
        const char *raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        if (!visit(fd, raw, FolderEntry{QFile::decodeName(raw), kindOf(fd, raw, d->d_type)}))
            break;
    }
    ::closedir(dir);
    return true;
}
} // namespace

bool listFolder(const QString &folder, QList<FolderEntry> &entries, EventPump *pump,
                const DetailsWanted &wantDetails)
{
    entries.clear();
    const bool opened = forEachEntry(folder, [&](int fd, const char *raw, FolderEntry entry) {
        if (wantDetails && entry.kind == FolderEntry::File && wantDetails(entry))
            readDetails(fd, raw, entry);
        entries.append(std::move(entry));
        if (pump)
            pump->tick();
        return true;
    });
    if (opened)
        sortByName(entries, pump);
    return opened;
}

bool folderHoldsAny(const QString &folder, const std::function<bool(const FolderEntry &)> &accept)
{
    bool found = false;
    forEachEntry(folder, [&](int, const char *, const FolderEntry &entry) {
        found = accept(entry);
        return !found;
    });
    return found;
}
