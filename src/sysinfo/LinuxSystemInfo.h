#pragma once
#include "sysinfo/SystemInfo.h"

// The answers of this Linux desktop: passwd and the host name, $TMPDIR, /proc/meminfo,
// os-release and the kernel, the X screen-saver extension for idle time, Qt's screens,
// the file-system id, the XDG user folders and the desktop's association for HTML.
class LinuxSystemInfo final : public SystemInfo {
public:
    QString GetWindowsUserName() const override;
    QString MyComputerName() const override;
    QString GetWindowsTempPath() const override;
    QString GetWindowsSystemPath() const override;
    qint32 GetIdleSeconds() const override;
    qint16 GetTotalRamMb() const override;
    qint16 GetFreeRamMb() const override;
    OsVersionInfo GetOsVersionInfo() const override;
    QString GetOsName() const override;
    qint32 GetMonitorCount() const override;
    QString GetVolumeSerial(const QString &drive) const override;
    QString GetSpecialFolder(int id) const override;
    DefaultBrowser GetDefaultBrowser() const override;

    // Milliseconds since the last input on the X display, or -1 when it cannot be read.
    static qint64 xIdleMilliseconds();
};
