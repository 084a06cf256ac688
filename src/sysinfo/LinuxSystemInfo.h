#pragma once
#include "sysinfo/SystemInfo.h"

// The answers of this Linux desktop: passwd and the host name, $TMPDIR, /proc/meminfo,
// os-release and the kernel, the X screen-saver extension for idle time, Qt's screens,
// the file-system id, the XDG user folders and the desktop's association for HTML.
class LinuxSystemInfo final : public SystemInfo {
public:
    QString userName() const override;
    QString computerName() const override;
    QString tempPath() const override;
    QString systemPath() const override;
    qint32 idleSeconds() const override;
    qint16 totalRamMb() const override;
    qint16 freeRamMb() const override;
    OsVersionInfo osVersionInfo() const override;
    QString osName() const override;
    qint32 monitorCount() const override;
    QString volumeSerial(const QString &drive) const override;
    QString specialFolder(int id) const override;
    DefaultBrowser defaultBrowser() const override;

    // Milliseconds since the last input on the X display, or -1 when it cannot be read.
    static qint64 xIdleMilliseconds();
};
