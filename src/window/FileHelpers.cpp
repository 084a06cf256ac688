/*
 * Path helpers that split a path at its last '/' or '.', existence tests that also take a wildcard
 * name by listing the matching entries of its folder, a UTF-8 text read capped at
 * MaxTextFileBytes, and a write that keeps the file open under an exclusive lock. The existence
 * tests all run through anyMatch, each with its own test of an entry.
 */
#include "window/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace FileHelpers {

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Whether any entry matching the (possibly wildcard) name passes the test.
template <typename Test>
bool anyMatch(const QString &name, QDir::Filters kinds, Test test)
{
    // An empty name matches nothing and never reaches the file system.
    if (name.isEmpty())
        return false;
    if (!hasWildcard(name))
        return test(QFileInfo(name));
    const QFileInfo pattern(name);
    QDir dir(pattern.path());
    dir.setNameFilters({pattern.fileName()});
    dir.setFilter(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QFileInfoList found = dir.entryInfoList();
    return std::any_of(found.cbegin(), found.cend(), test);
}

} // namespace

// The extension keeps its dot: "pics/a.jpg" gives ".jpg", and a path with no dot gives an empty
// string.
QString FileExt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot);
}

QString FileNameOnly(const QString &path, bool withoutExtension)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (withoutExtension) {
        const QString ext = FileExt(name);
        if (!ext.isEmpty())
            name.remove(ext);
    }
    return name;
}

QString FilePathOnly(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // A file at the root keeps its folder: "/a.jpg" gives "/", while "a.jpg" with no slash gives
    // an empty string.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool FileFound(const QString &name)
{
    return anyMatch(name, QDir::Files, [](const QFileInfo &i) { return i.isFile(); });
}

bool DirFound(const QString &name)
{
    return anyMatch(name, QDir::Files | QDir::Dirs, [](const QFileInfo &i) { return i.exists(); });
}

bool FileExists(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    return anyMatch(trimmed, QDir::Files, [](const QFileInfo &i) {
        // Unlike FileFound, a name starting with a dot does not count, and surrounding spaces are
        // trimmed first.
        return i.isFile() && !i.fileName().startsWith(u'.');
    });
}

bool FolderExists(const QString &name)
{
    // A trailing slash counts as a folder without asking the file system.
    if (name.endsWith(u'/'))
        return true;
    // DirFound also accepts files, so an existing file is ruled out here.
    return DirFound(name) && !FileExists(name);
}

bool IsURL(const QString &text)
{
    // Matches anywhere in the text, so "http:/", "https:/" and "ftp:/" all count.
    return text.contains(QLatin1String("tps:/")) || text.contains(QLatin1String("tp:/"));
}

QString LoadFromFile(const QString &path)
{
    QFile f(path);
    // A file over the cap gives an empty string, the same as one that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxTextFileBytes)
        return {};
    return QString::fromUtf8(f.read(MaxTextFileBytes));
}

int WriteAndHoldFile(const QString &path, const QString &text)
{
    // Close-on-exec, so programs we start never inherit the lock and outlive us with it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // LOCK_NB fails at once when another holder has the lock, rather than waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    const QByteArray bytes = text.toUtf8() + "\r\n";
    // The file is emptied only once the lock is held, so a file locked by another holder is left
    // as it was; the text ends with CR LF.
    if (::ftruncate(fd, 0) != 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor, and the lock lasts until it is closed.
    return fd;
}

} // namespace FileHelpers
