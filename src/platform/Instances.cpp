#include "platform/Instances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The X display without its screen number (":1.0" and ":1" are one session), fit for a file name.
QString displayName()
{
    QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon + 1);
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    return display.replace(u'/', u'_');
}

InstanceLock &processInstance()
{
    static InstanceLock lock;
    return lock;
}

} // namespace

QString runtimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString InstanceLock::sessionLockFile()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    const QString display = displayName();
    return QDir(folder).filePath(QStringLiteral("korvacm") + (display.isEmpty() ? QString() : u'-' + display)
                                 + QStringLiteral(".lock"));
}

InstanceLock::InstanceLock(const QString &lockFile)
{
    if (lockFile.isEmpty())
        return;
    // Not inherited by the programs the window starts, which would otherwise keep an
    // instance alive after the window is gone.
    m_fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    // Every instance holds the lock shared, so the lock to itself is had only by the first.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        m_otherWasRunning = true;
    }
    // A start that took the lock to itself gives it up for a shared hold at once; waiting
    // here only ever outlasts such a moment.
    int held = -1;
    do {
        held = ::flock(m_fd, LOCK_SH);
    } while (held != 0 && errno == EINTR);
    if (held != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool KioskLock::take(const QString &path, const QString &text)
{
    if (m_fd >= 0 || path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec, so programs the kiosk starts never inherit the lock and outlive it with it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    struct stat opened {}, named {};
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
              && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // A kiosk that ended removed the file after this one opened it: the lock taken is on a file
    // that no longer has the name, and a third start could take the name's own.
    ok = ok && ::stat(name.constData(), &named) == 0 && named.st_ino == opened.st_ino
         && named.st_dev == opened.st_dev;
    const QByteArray bytes = text.toUtf8() + "\r\n";
    ok = ok && ::ftruncate(fd, 0) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

KioskLock::~KioskLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no other start can take the name in between.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

void markInstanceRunning()
{
    processInstance();
}

bool otherInstanceRunning()
{
    return processInstance().otherWasRunning();
}
