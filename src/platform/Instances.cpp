#include "platform/Instances.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

bool otherInstanceRunning()
{
    struct stat self {};
    if (::stat("/proc/self/exe", &self) != 0)
        return false;
    const pid_t me = ::getpid();
    const uid_t uid = ::getuid();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : pids) {
        bool numeric = false;
        const pid_t pid = pid_t(name.toInt(&numeric));
        if (!numeric || pid == me)
            continue;
        const QByteArray exe = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
        struct stat other {};
        struct stat owner {};
        if (::stat(exe.constData(), &other) == 0 && other.st_dev == self.st_dev && other.st_ino == self.st_ino
            && ::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &owner) == 0 && owner.st_uid == uid)
            return true;
    }
    return false;
}
