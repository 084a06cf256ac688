// Folder patterns: one folder, or a whole tree through the recursive search.
#include "base/FileHelpers.h"
#include "content/ListSources.h"
#include "content/ListText.h"
#include "base/EventPump.h"
#include "search/FileSearch.h"
#include "base/FolderListing.h"
#include "base/NameMatcher.h"

using namespace FileHelpers;

QString ListSources::patternFolder(const QString &pattern) const
{
    if (!pattern.contains(u'/'))
        return m_host.programFolder();
    const QString folder = filePathOnly(pattern);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

QStringList ListSources::folderMatches(const QString &folder, const QString &namePattern) const
{
    EventPump pump;
    QList<FolderEntry> entries;
    QStringList paths;
    if (!listFolder(folder, entries, &pump))
        return paths;
    const NameMatcher matcher(namePattern);
    for (const FolderEntry &e : entries) {
        if (e.kind == FolderEntry::File && !e.name.startsWith(u'.') && matcher.matches(e.name))
            paths << joinPath(folder, e.name);
        pump.tick();
    }
    return paths;
}

QStringList ListSources::treeMatches(const QString &folder, const QString &namePattern) const
{
    qint32 count = 0, examined = 0, seconds = 0;
    const QList<FoundFile> found = searchFiles(folder, namePattern, count, examined, seconds,
                                               true, false, true, false);
    // Only as many as the list can hold.
    const qsizetype n = qMin<qsizetype>(found.size(), ContentList::MaxLastIndex + 1);
    EventPump pump;
    QStringList paths;
    paths.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const FoundFile &f = found[i];
        paths << joinPath(f.folder.isEmpty() ? QStringLiteral("/") : f.folder, f.fileName);
        pump.tick();
    }
    return paths;
}

// Slot 0 keeps its other fields, as when the list is cut to one slot and grown again;
// every later slot starts fresh.
void ListSources::rebuild(const QStringList &sources)
{
    const int n = int(qMin<qsizetype>(sources.size(), ContentList::MaxLastIndex + 1));
    m_list.resizeKeep(0);
    m_list.resizeKeep(n - 1);
    for (int i = 0; i < n; ++i)
        m_list.at(i).source = sources[i];
    m_list.lastIndex = qint16(n - 1);
}

bool ListSources::loadImages(const QString &pattern, bool includeSubFolders)
{
    const QString folder = patternFolder(pattern);
    const QString namePattern = fileNameOnly(pattern);
    const QStringList paths = includeSubFolders ? treeMatches(folder, namePattern)
                                                : folderMatches(folder, namePattern);
    if (!paths.isEmpty()) {
        rebuild(paths);
        // Callers set the index afterwards; until then it must not point past the new end.
        m_navigator.setCurrentIndex(m_list.currentIndex());
        m_host.loadPicture(m_list.at(0).source);
    }
    m_host.fitWindow();
    return !paths.isEmpty();
}

QString ListSources::listFiles(const QString &pattern, qint32 &count)
{
    const QStringList paths = folderMatches(patternFolder(pattern), fileNameOnly(pattern));
    count = qint32(paths.size());
    qsizetype length = 0;
    for (const QString &p : paths)
        length += p.size() + 2;
    EventPump pump;
    QString text;
    text.reserve(length);
    for (const QString &p : paths) {
        text += p;
        text += QLatin1String("\r\n");
        pump.tick();
    }
    return text;
}
