/*
 * Runs a depth-first search with an explicit stack of Frames instead of recursion. enter reads a
 * folder once through scanFolder, keep filters the entries, and the frame is sorted before it is
 * pushed. run then takes entries from the top frame one at a time, recording matches and pushing
 * sub-folders. searchFiles wraps a Search with timing and the output counts. FoundFile reads size
 * and time only when asked.
 */
#include "search/FileSearch.h"

#include "search/SearchLog.h"

#include "base/EventPump.h"
#include "base/FolderListing.h"
#include "base/NameMatcher.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

QString FoundFile::fileType() const
{
    if (isFolder)
        return QStringLiteral("Folder");
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "a.tar.gz" gives "gz", ".bashrc" gives "bashrc", and a name without a dot gives "".
    return dot < 0 ? QString() : fileName.mid(dot + 1).left(15);
}

QString FoundFile::entryKind() const
{
    return isFolder ? QStringLiteral("DIR") : QStringLiteral("FILE");
}

FoundFile::Details FoundFile::readDetails() const
{
    Details details;
    struct stat st {};
    // stat follows links; if it fails, the zeroed details are returned.
    if (isFolder || ::stat(QFile::encodeName(folder + u'/' + fileName).constData(), &st) != 0)
        return details;
    // Rounds to the nearest kilobyte: 1536 bytes give (1536+512)/1024 = 2, and 511 bytes give 0.
    // Larger values are capped at INT32_MAX.
    details.sizeKb = qint32(qMin<qint64>((qint64(st.st_size) + 512) / 1024, INT32_MAX));
    // In UTC: converting to local time is left to whoever shows it.
    details.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                                                      Qt::UTC);
    return details;
}

namespace {
// "*.jpg" stays as it is, ".jpg" becomes "*.jpg", "a.b" becomes "*a.b", and "jpg" becomes "*jpg*".
QString searchPattern(const QString &pattern)
{
    if (pattern.contains(u'*'))
        return pattern;
    if (pattern.contains(u'.'))
        return u'*' + pattern;
    return u'*' + pattern + u'*';
}

struct Frame {
    QString folder; // ends in "/"
    QString record; // the folder as its records give it, without the "/"
    FolderNames names;
    // Index of the next entry to handle in names.
    qsizetype next = 0;
};

// Each folder is read once. Only the entries that can matter are kept, and put in name order
// once: sub-folders to enter, and names that match. A name that does not match costs no
// string and, unless its type is unknown, no look-up.
class Search {
public:
    Search(const QString &pattern, bool files, bool folders, bool recurse, qsizetype most)
        : m_matcher(searchPattern(pattern)), m_files(files), m_folders(folders), m_recurse(recurse), m_most(most)
    {
    }

    void run(const QString &start)
    {
        // A cap of 0 returns nothing without reading any folder; a negative cap means no limit.
        if (m_most == 0)
            return;
        enter(start);
        // The cap is checked before each entry, so found never grows past most.
        while (!m_stack.empty() && (m_most < 0 || found.size() < m_most)) {
            Frame &top = m_stack.back();
            // A finished folder is popped, and the parent resumes after the sub-folder it entered.
            if (top.next >= top.names.size()) {
                m_stack.pop_back();
                continue;
            }
            // next moves on before a child is pushed, so the parent does not enter the same folder
            // again.
            const qsizetype i = top.next++;
            if (top.names.kind(i) == FolderEntry::File) {
                found.append(FoundFile{top.names.name(i), top.record, false});
                continue;
            }
            const QString name = top.names.name(i);
            // The folder's own record comes before anything found inside it.
            if (top.names.marked(i))
                found.append(FoundFile{name, top.record, true});
            // Only plain folders are entered; linked folders can be recorded but are never
            // searched.
            if (m_recurse && top.names.kind(i) == FolderEntry::Folder)
                enter(top.folder + name + u'/'); // pushes a frame: top is not used after this
        }
    }

    QList<FoundFile> found;
    qint32 examined = 0;

private:
    void enter(const QString &folder)
    {
        // record is the folder without its trailing "/", as FoundFile::folder expects.
        Frame frame{folder, folder.chopped(1), {}, 0};
        const bool read = scanFolder(folder, [&](const FolderEntry &entry) {
            ++examined;
            keep(entry, frame.names);
            return true;
        }, &m_pump);
        // An unreadable folder is skipped with no frame; if it is the start folder, the stack
        // stays empty and nothing is found.
        if (!read) {
            qCDebug(searchLog).noquote() << "cannot read the folder" << folder << "- searching on";
            return;
        }
        frame.names.sort(&m_pump);
        m_stack.push_back(std::move(frame));
    }

    void keep(const FolderEntry &entry, FolderNames &names) const
    {
        // Hidden entries are dropped before any match or look-up.
        if (entry.hidden())
            return;
        // Matching is skipped when neither files nor folders are wanted.
        const bool named = (m_files || m_folders) && m_matcher.matches(entry.rawName());
        // An unmatched entry is kept only if it may be a folder to descend into.
        if (!named && !(m_recurse && entry.mayBeFolder()))
            return;
        switch (entry.kind()) {
        case FolderEntry::File:
            if (named && m_files)
                names.add(entry.rawName(), FolderEntry::File);
            break;
        case FolderEntry::Folder:
            // When recursing, a folder is kept even if unmatched, but it is marked for output only
            // when it matched and folders are wanted.
            if (m_recurse || (named && m_folders))
                names.add(entry.rawName(), FolderEntry::Folder, named && m_folders);
            break;
        case FolderEntry::LinkedFolder:
            if (named && m_folders)
                names.add(entry.rawName(), FolderEntry::LinkedFolder, true);
            break;
        case FolderEntry::Special:
            break;
        }
    }

    NameMatcher m_matcher;
    bool m_files, m_folders, m_recurse;
    qsizetype m_most;
    std::vector<Frame> m_stack;
    EventPump m_pump;
};
} // namespace

QList<FoundFile> searchFiles(const QString &startFolder, const QString &pattern, qint32 &count,
                             qint32 &examined, qint32 &seconds, bool includeFiles,
                             bool includeFolders, bool recurse, qsizetype most)
{
    QElapsedTimer clock;
    clock.start();
    Search search(pattern, includeFiles, includeFolders, recurse, most);
    // An empty start folder leaves the results empty; otherwise a trailing "/" is ensured, as
    // Frame expects.
    if (!startFolder.isEmpty())
        search.run(startFolder.endsWith(u'/') ? startFolder : startFolder + u'/');
    count = qint32(search.found.size());
    examined = search.examined;
    // Rounded to whole seconds: 1499 ms gives 1 and 1500 ms gives 2.
    seconds = qint32((clock.elapsed() + 500) / 1000);
    return search.found;
}
