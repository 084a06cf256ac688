#pragma once
#include <QString>

struct OsVersionInfo {
    // The NT platform id of the Windows version call, which the rules test for, and one of our
    // own for Linux, so that rules written for Windows versions never mistake a kernel version
    // for one.
    static constexpr int PlatformNT = 2, PlatformLinux = 10;
    int platformId = -1; // -1: the version could not be read; every field is then empty
    QString name;
    QString version;     // major.minor
    QString servicePack;
    QString build;
};

struct DefaultBrowser {
    QString path;
    int code = 0; // above 32 means success, as the desktop's association call reports it
};

// Questions the program asks the system about the user, the computer and its displays.
// Each answers "" or 0 when the system cannot tell.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QString GetWindowsUserName() const = 0;
    virtual QString MyComputerName() const = 0;
    virtual QString GetWindowsTempPath() const = 0; // ends in "/"
    virtual QString GetWindowsSystemPath() const = 0;
    virtual qint32 GetIdleSeconds() const = 0;
    virtual qint16 GetTotalRamMb() const = 0;
    virtual qint16 GetFreeRamMb() const = 0;
    virtual OsVersionInfo GetOsVersionInfo() const = 0;
    virtual QString GetOsName() const = 0;
    virtual qint32 GetMonitorCount() const = 0;
    virtual QString GetVolumeSerial(const QString &drive) const = 0;
    virtual QString GetSpecialFolder(int id) const = 0;
    virtual DefaultBrowser GetDefaultBrowser() const = 0;

    QString GetDesktopPath() const { return GetSpecialFolder(SpecialDesktop); }
    QString GetDocumentsPath() const { return GetSpecialFolder(SpecialDocuments); }
    QString GetPicturesPath() const { return GetSpecialFolder(SpecialPictures); }

    static constexpr int SpecialDesktop = 0;
    static constexpr int SpecialDocuments = 5;
    static constexpr int SpecialPictures = 39;
};
