/*
 * Writes the bytes to a temporary file beside the target, gives it the right mode, writes and
 * syncs it, closes it and renames it over the target. The first failing step's errno ends the
 * chain, and the temporary file is then removed.
 */
#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

int write(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // mkstemp replaces the six X's in place. Keeping the file in the target's folder keeps the
    // rename on one filesystem.
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errno;

    // mkstemp makes the file private; give it the old file's mode, or the usual one.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(target.constData(), &old) == 0) {
        // The mask 07777 keeps the permission and special bits and drops the file type bits.
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so the old value is put straight back. A mask
        // of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    int err = 0;
    if (::fchmod(fd, mode) != 0)
        err = errno;
    qsizetype done = 0;
    while (!err && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Interrupted writes are retried, and short writes continue from where they stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        else
            done += n;
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // The file is closed whatever happened, but its error counts only if no earlier step failed.
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.constData(), target.constData()) != 0)
        err = errno;
    if (err)
        ::unlink(temp.constData());
    return err;
}

} // namespace AtomicFile
