#include "platform/Instances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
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

QString InstanceLock::sessionLockFile()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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

void markInstanceRunning()
{
    processInstance();
}

bool otherInstanceRunning()
{
    return processInstance().otherWasRunning();
}
