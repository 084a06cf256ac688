/*
 * Answers path and existence questions by slicing the text and, for names with wildcards, by
 * scanning a folder only until the first match. search() is the shared core. A name whose last
 * part holds no wildcard is checked with QFileInfo. Any other name has its folder scanned through
 * folderHoldsAny, with a NameMatcher on the last part. wanted() turns the kind found and the
 * hidden flag into a yes or no for the Want bits that each public test passes. The text reader and
 * writer use QFile, and a failure shows only as an empty result or a log line.
 */
#include "base/FileHelpers.h"

#include "base/BaseLog.h"

#include "base/FolderListing.h"
#include "base/NameMatcher.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace FileHelpers {

namespace {
// Bit flags for wanted(); each public test passes exactly one.
enum Want { AnyFile = 1, PlainFile = 2, AnyFolder = 4 };

bool hasWildcard(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// A File counts for AnyFile whether hidden or not, and for PlainFile only when not hidden; a
// LinkedFolder counts as a folder, and a Special entry never counts.
bool wanted(bool hidden, FolderEntry::Kind kind, int want)
{
    const bool file = kind == FolderEntry::File;
    const bool folder = kind == FolderEntry::Folder || kind == FolderEntry::LinkedFolder;
    if (file && (want & AnyFile))
        return true;
    if (file && (want & PlainFile) && !hidden)
        return true;
    return folder && (want & AnyFolder);
}

bool search(const QString &name, int want)
{
    if (name.isEmpty())
        return false;
    const QString last = fileNameOnly(name);
    if (!hasWildcard(last)) {
        const QFileInfo info(name);
        if (!info.exists())
            return false;
        const FolderEntry::Kind kind = info.isDir() ? FolderEntry::Folder
                                       : info.isFile() ? FolderEntry::File
                                                       : FolderEntry::Special;
        return wanted(info.fileName().startsWith(u'.'), kind, want);
    }
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : name.left(slash);
    const NameMatcher matcher(last);
    // The name first: only a match is looked up, and only when the folder's type for it does
    // not tell (a link, or a file system that gives none).
    return folderHoldsAny(folder, [&](const FolderEntry &e) {
        return matcher.matches(e.rawName()) && wanted(e.hidden(), e.kind(), want);
    });
}
} // namespace

QString fileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot);
}

QString fileNameOnly(const QString &path, bool withoutExtension)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (withoutExtension) {
        // The extension is taken from the name alone, so a dot in a folder part of the path plays
        // no part here.
        const QString ext = fileExtension(name);
        if (!ext.isEmpty())
            name.remove(ext);
    }
    return name;
}

QString filePathOnly(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool fileFound(const QString &name)
{
    return search(name, AnyFile);
}

bool fileExists(const QString &name)
{
    return !name.trimmed().isEmpty() && search(name, PlainFile);
}

bool folderExists(const QString &name)
{
    // A trailing slash answers true without any look-up on disk.
    if (name.endsWith(u'/'))
        return true;
    // A wildcard name that matches both a folder and an ordinary file answers false.
    return search(name, AnyFolder) && !fileExists(name);
}

bool isUrl(const QString &text)
{
    return text.contains(QLatin1String("tps:/")) || text.contains(QLatin1String("tp:/"));
}

QString loadFromFile(const QString &path)
{
    // Only regular files: opening a pipe would block the window until someone writes to it.
    const QFileInfo info(path);
    // Besides the size test made before opening, read() is capped as well, so a file that grows
    // after the test still yields at most MaxTextFileBytes.
    if (path.isEmpty() || !info.isFile() || info.size() > MaxTextFileBytes)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(MaxTextFileBytes));
}

void logToFile(const QString &path, const QString &text, bool overwrite)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    const QIODevice::OpenMode mode = overwrite ? QIODevice::WriteOnly | QIODevice::Truncate
                                               : QIODevice::WriteOnly | QIODevice::Append;
    // A failure to open or write is only logged at info level in the base category; the caller is
    // told nothing.
    if (!file.open(mode) || file.write((text + QLatin1String("\r\n")).toUtf8()) < 0)
        qCInfo(baseLog).noquote() << "cannot write" << path << "-" << file.errorString();
}

} // namespace FileHelpers
