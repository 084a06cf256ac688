// Folder patterns: one folder, or a whole tree through the recursive search.
#include "base/FileHelpers.h"
#include "content/ListSources.h"
#include "base/EventPump.h"
#include "search/FileSearch.h"
#include "base/FolderListing.h"
#include "base/NameMatcher.h"

using namespace FileHelpers;

QString ListSources::patternFolder(const QString &pattern) const
{
    if (!pattern.contains(u'/'))
        return m_services.programFolder;
    const QString folder = filePathOnly(pattern);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

QStringList ListSources::folderMatches(const QString &folder, const QString &namePattern, qsizetype most) const
{
    EventPump pump;
    const NameMatcher matcher(namePattern);
    // One read; a name that does not match costs no string, and only a match whose type the
    // folder does not give (a link) is looked up.
    FolderNames names;
    const bool read = scanFolder(folder, [&](const FolderEntry &e) {
        if (!e.hidden() && matcher.matches(e.rawName()) && e.kind() == FolderEntry::File)
            names.add(e.rawName(), FolderEntry::File);
        return true;
    }, &pump);
    QStringList paths;
    if (!read)
        return paths;
    if (most >= 0)
        names.sortFirst(most, &pump);
    else
        names.sort(&pump);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    paths.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString path;
        path.reserve(prefix.size() + names.nameLengthBound(i));
        path += prefix;
        names.appendName(i, path);
        paths << path;
        pump.tick();
    }
    return paths;
}

QStringList ListSources::treeMatches(const QString &folder, const QString &namePattern) const
{
    // Only as many as the list can hold: the search stops there.
    qint32 count = 0, examined = 0, seconds = 0;
    const QList<FoundFile> found = searchFiles(folder, namePattern, count, examined, seconds,
                                               true, false, true, ContentList::MaxLastIndex + 1);
    EventPump pump;
    QStringList paths;
    paths.reserve(found.size());
    for (const FoundFile &f : found) {
        QString path;
        path.reserve(f.folder.size() + 1 + f.fileName.size());
        path += f.folder;
        path += u'/';
        path += f.fileName;
        paths << path;
        pump.tick();
    }
    return paths;
}

bool ListSources::loadImages(const QString &pattern, bool includeSubFolders)
{
    const QString folder = patternFolder(pattern);
    const QString namePattern = fileNameOnly(pattern);
    const QStringList paths = includeSubFolders ? treeMatches(folder, namePattern)
                                                : folderMatches(folder, namePattern, ContentList::MaxLastIndex + 1);
    if (paths.isEmpty()) {
        // Nothing found: the list stays, and the window fits the picture it has.
        m_navigator.showCurrent(Navigator::ShowFit::FitOnly);
        return false;
    }
    m_navigator.replaceList(paths);
    // Current before showing, so the picture's size is recorded on the entry it belongs to.
    m_navigator.setCurrentIndex(0);
    m_navigator.showCurrent();
    return true;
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
