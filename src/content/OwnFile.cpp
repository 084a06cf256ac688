/*
 * Writes and checks the copy file with POSIX calls, acting only on a regular file whose owner is
 * the effective user.
 */
#include "content/OwnFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool writeOwnFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    // Truncation comes after the owner and type check, so a file that fails the check keeps its
    // content.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
              && ::ftruncate(fd, 0) == 0;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // An interrupted write is retried; a write of zero bytes ends the loop as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ::close(fd);
    return ok;
}

bool isOwnFile(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0
           && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}
