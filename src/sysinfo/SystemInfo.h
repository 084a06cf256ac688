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
    virtual QString userName() const = 0;
    virtual QString computerName() const = 0;
    virtual QString tempPath() const = 0; // ends in "/"
    virtual QString systemPath() const = 0;
    virtual qint32 idleSeconds() const = 0;
    virtual qint16 totalRamMb() const = 0;
    virtual qint16 freeRamMb() const = 0;
    virtual OsVersionInfo osVersionInfo() const = 0;
    virtual QString osName() const = 0;
    virtual qint32 monitorCount() const = 0;
    virtual QString volumeSerial(const QString &drive) const = 0;
    virtual QString specialFolder(int id) const = 0;
    virtual DefaultBrowser defaultBrowser() const = 0;

    QString desktopPath() const { return specialFolder(SpecialDesktop); }
    QString documentsPath() const { return specialFolder(SpecialDocuments); }
    QString picturesPath() const { return specialFolder(SpecialPictures); }

    static constexpr int SpecialDesktop = 0;
    static constexpr int SpecialDocuments = 5;
    static constexpr int SpecialPictures = 39;
};
