#include "search/FileSearch.h"

#include "search/SearchLog.h"

#include "base/EventPump.h"
#include "base/FolderListing.h"
#include "base/NameMatcher.h"

#include <QElapsedTimer>

namespace {
QString searchPattern(const QString &pattern)
{
    if (pattern.contains(u'*'))
        return pattern;
    if (pattern.contains(u'.'))
        return u'*' + pattern;
    return u'*' + pattern + u'*';
}

QString typeOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).left(15);
}

QString withoutTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

// A file whose size and time could not be read keeps its name, type and folder. The
// records of one folder share its name rather than each holding a copy.
FoundFile fileRecord(const QString &folder, const FolderEntry &entry)
{
    FoundFile f{entry.name, typeOf(entry.name), folder, {}, 0, QStringLiteral("FILE")};
    if (entry.size >= 0) {
        f.sizeKb = qint32(qMin<qint64>((entry.size + 512) / 1024, INT32_MAX));
        // In UTC: converting a hundred thousand times to local time would cost more than the search.
        f.modified = QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::UTC);
    }
    return f;
}

FoundFile folderRecord(const QString &folder, const QString &name)
{
    return {name, QStringLiteral("Folder"), folder, {}, 0, QStringLiteral("DIR")};
}

struct Frame {
    QString folder; // ends in "/"
    QString record; // the folder as its records give it, without the "/"
    QList<FolderEntry> entries;
    qsizetype next = 0;
};

class Search {
public:
    Search(const QString &pattern, bool files, bool folders, bool recurse, bool details)
        : m_matcher(searchPattern(pattern)), m_files(files), m_folders(folders), m_recurse(recurse)
    {
        if (details && files)
            m_details = [this](const FolderEntry &e) { return matchesFile(e); };
    }

    void run(const QString &start)
    {
        enter(start);
        while (!m_stack.empty()) {
            Frame &top = m_stack.back();
            if (top.next >= top.entries.size()) {
                m_stack.pop_back();
                continue;
            }
            const QString folder = top.folder;
            const QString record = top.record;
            const FolderEntry entry = top.entries[top.next++];
            visit(folder, record, entry); // may push a frame: top is not used after this
            ++examined;
            m_pump.tick();
        }
    }

    QList<FoundFile> found;
    qint32 examined = 0;

private:
    void enter(const QString &folder)
    {
        Frame frame{folder, withoutTrailingSlash(folder), {}, 0};
        if (listFolder(folder, frame.entries, &m_pump, m_details))
            m_stack.push_back(std::move(frame));
        else
            qCDebug(searchLog).noquote() << "cannot read the folder" << folder << "- searching on";
    }

    void visit(const QString &folder, const QString &record, const FolderEntry &entry)
    {
        const bool hidden = entry.name.startsWith(u'.');
        const bool isFolder = entry.kind == FolderEntry::Folder || entry.kind == FolderEntry::LinkedFolder;
        if (hidden || entry.kind == FolderEntry::Special)
            return;
        if (isFolder) {
            if (m_folders && m_matcher.matches(entry.name))
                found.append(folderRecord(record, entry.name));
            if (m_recurse && entry.kind == FolderEntry::Folder)
                enter(folder + entry.name + u'/');
        } else if (matchesFile(entry)) {
            found.append(fileRecord(record, entry));
        }
    }

    bool matchesFile(const FolderEntry &entry) const
    {
        return m_files && !entry.name.startsWith(u'.') && m_matcher.matches(entry.name);
    }

    NameMatcher m_matcher;
    bool m_files, m_folders, m_recurse;
    DetailsWanted m_details;
    std::vector<Frame> m_stack;
    EventPump m_pump;
};
} // namespace

QList<FoundFile> searchFiles(const QString &startFolder, const QString &pattern, qint32 &count,
                             qint32 &examined, qint32 &seconds, bool includeFiles,
                             bool includeFolders, bool recurse, bool readDetails)
{
    QElapsedTimer clock;
    clock.start();
    Search search(pattern, includeFiles, includeFolders, recurse, readDetails);
    if (!startFolder.isEmpty())
        search.run(startFolder.endsWith(u'/') ? startFolder : startFolder + u'/');
    count = qint32(search.found.size());
    examined = search.examined;
    seconds = qint32((clock.elapsed() + 500) / 1000);
    return search.found;
}
