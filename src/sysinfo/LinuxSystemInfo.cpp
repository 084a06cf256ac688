/*
 * Answers the SystemInfo questions on Linux from /proc, os-release, passwd, statfs, X and Qt,
 * leaving parsing and formatting to SystemInfoRules. Idle time combines the X server's count with
 * InputWatch's, taking the shorter. Failures give empty strings, 0 or failure codes, not errors.
 * The X display connection is opened once and kept.
 */
#include "sysinfo/LinuxSystemInfo.h"

#include "sysinfo/InputWatch.h"
#include "sysinfo/SysInfoLog.h"
#include "sysinfo/SystemInfoRules.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include <utility>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

quint64 meminfo(const char *field)
{
    return SystemInfoRules::parseMeminfo(readText(QStringLiteral("/proc/meminfo"))).value(QLatin1String(field));
}

} // namespace

QString LinuxSystemInfo::userName() const
{
    // The effective user's passwd entry; only when there is none does $USER answer.
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString LinuxSystemInfo::computerName() const
{
    return QSysInfo::machineHostName();
}

QString LinuxSystemInfo::tempPath() const
{
    QString path = QDir::tempPath();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString LinuxSystemInfo::systemPath() const
{
    return QStringLiteral("/usr/bin");
}

qint64 LinuxSystemInfo::xIdleMilliseconds()
{
    // One connection of our own for the whole run: asking is cheap, connecting is not.
    static Display *display = ::XOpenDisplay(nullptr);
    // The static is set on the first call only, so a failed connection is not retried and every
    // later call returns -1.
    if (!display)
        return -1;
    int eventBase = 0, errorBase = 0;
    if (!::XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        static bool told = false;
        // std::exchange makes the message appear on the first such call only.
        if (!std::exchange(told, true))
            qCInfo(sysInfoLog) << "the X server has no screen-saver extension; idle time counts this program's input only";
        return -1;
    }
    XScreenSaverInfo *info = ::XScreenSaverAllocInfo();
    if (!info)
        return -1;
    qint64 idle = -1;
    // The server's idle count is in milliseconds; info is freed whether the query succeeded or
    // not.
    if (::XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = qint64(info->idle);
    ::XFree(info);
    return idle;
}

qint32 LinuxSystemInfo::idleSeconds() const
{
    const InputWatch &watch = InputWatch::instance();
    // If the server reports 60000 ms but the program saw a key 2000 ms ago, 2000 ms is used; with
    // no server answer the program's time is used even without input yet, counting from when the
    // watch was made.
    qint64 ms = xIdleMilliseconds();
    // Without the server's answer, or when the program saw an input the server has not
    // counted yet, the program's own last input tells.
    if (ms < 0 || (watch.sawInput() && watch.idleMilliseconds() < ms))
        ms = watch.idleMilliseconds();
    return SystemInfoRules::idleSeconds(ms);
}

qint16 LinuxSystemInfo::totalRamMb() const
{
    // A total of 0 is reported as 0, not as 2.
    const quint64 total = meminfo("MemTotal");
    // Two megabytes above what the system counts, as the usage report has always sent it.
    return total ? SystemInfoRules::ramMb(total, 2) : qint16(0);
}

qint16 LinuxSystemInfo::freeRamMb() const
{
    // Available memory, not free memory, and with no added megabytes.
    return SystemInfoRules::ramMb(meminfo("MemAvailable"), 0);
}

OsVersionInfo LinuxSystemInfo::osVersionInfo() const
{
    utsname u{};
    if (::uname(&u) != 0)
        return {};
    // /etc/os-release is preferred; /usr/lib/os-release is read only when the first is empty or
    // unreadable.
    QString osRelease = readText(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty())
        osRelease = readText(QStringLiteral("/usr/lib/os-release"));
    if (osRelease.isEmpty())
        qCInfo(sysInfoLog) << "no os-release file; the system's name is the kernel's alone";
    return SystemInfoRules::linuxVersionInfo(SystemInfoRules::parseOsRelease(osRelease),
                                             QString::fromLocal8Bit(u.release));
}

QString LinuxSystemInfo::osName() const
{
    utsname u{};
    // A machine string containing "64", as x86_64 or aarch64, counts as 64-bit; a failed uname
    // gives false.
    const bool word64 = ::uname(&u) == 0 && QByteArray(u.machine).contains("64");
    return SystemInfoRules::osName(osVersionInfo(), false, false, word64);
}

qint32 LinuxSystemInfo::monitorCount() const
{
    // screens() needs a GUI application; a console one reports 0 monitors.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    return qint32(QGuiApplication::screens().size());
}

QString LinuxSystemInfo::volumeSerial(const QString &drive) const
{
    // There are no drive letters here: a path names its file system, anything else the root.
    const QString path = drive.startsWith(u'/') ? drive : QStringLiteral("/");
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return {};
    // The file-system id is taken as two 32-bit words, the first becoming the high half: words 1
    // and 2 give 0x100000002.
    unsigned int words[2];
    static_assert(sizeof words == sizeof fs.f_fsid);
    memcpy(words, &fs.f_fsid, sizeof words);
    return SystemInfoRules::volumeSerial((quint64(words[0]) << 32) | words[1]);
}

QString LinuxSystemInfo::specialFolder(int id) const
{
    QStandardPaths::StandardLocation where;
    // Ids not listed give an empty string; 0 and 16 both give the desktop.
    switch (id) {
    case 0:  // desktop
    case 16: // desktop directory
        where = QStandardPaths::DesktopLocation;
        break;
    case 5: // documents
        where = QStandardPaths::DocumentsLocation;
        break;
    case 13: // music
        where = QStandardPaths::MusicLocation;
        break;
    case 14: // videos
        where = QStandardPaths::MoviesLocation;
        break;
    case 39: // pictures
        where = QStandardPaths::PicturesLocation;
        break;
    case 40: // the user's home
        where = QStandardPaths::HomeLocation;
        break;
    default:
        return {};
    }
    return QStandardPaths::writableLocation(where);
}

DefaultBrowser LinuxSystemInfo::defaultBrowser() const
{
    constexpr int fileNotFound = 2;
    constexpr int noAssociation = 31;
    constexpr int success = 42;

    QProcess query;
    // xdg-mime gets 5 s to start and 5 s to finish; one that hangs is killed and reported as no
    // association.
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("text/html")});
    if (!query.waitForStarted(5000))
        return {QString(), fileNotFound};
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return {QString(), noAssociation};
    }
    // Only the first entry of a list counts: "a.desktop;b.desktop" gives "a.desktop".
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(u';', 0, 0);
    if (entry.isEmpty())
        return {QString(), noAssociation};
    // An entry not found gives an empty path, an empty text and so no program, answering no
    // association.
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    const QString program = SystemInfoRules::desktopEntryProgram(readText(file));
    if (program.isEmpty())
        return {QString(), noAssociation};
    // A bare program name is looked up on PATH.
    const QString path = program.startsWith(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {QString(), fileNotFound};
    return {path, success};
}
