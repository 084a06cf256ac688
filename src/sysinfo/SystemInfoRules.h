#pragma once
#include "sysinfo/SystemInfo.h"

#include <QMap>

// The arithmetic and text rules behind the system-information answers, apart from the
// system calls so that they can be checked directly.
namespace SystemInfoRules {

// Whole idle seconds: milliseconds / 1000 written with two decimals, then rounded with
// halves going to the even neighbour.
qint32 idleSeconds(qint64 idleMilliseconds);
// Megabytes as a 16-bit number: bytes / 1048576 cut, plus 'extra'; 0 when it does not fit.
qint16 ramMb(quint64 bytes, int extra);
// Upper-case hexadecimal without leading zeros.
QString volumeSerial(quint64 id);
// The compact operating-system name, e.g. XP_Pro32.5.1.2600(SP3) or Debian64.6.1.0(SP12).
QString osName(const OsVersionInfo &info, bool home, bool professional, bool word64);

QMap<QString, QString> parseOsRelease(const QString &text);
QMap<QString, quint64> parseMeminfo(const QString &text);
// The version record built from os-release and a kernel release such as "6.1.0-28-amd64".
OsVersionInfo linuxVersionInfo(const QMap<QString, QString> &osRelease, const QString &kernelRelease);
// The Exec line of a desktop entry, cut to its program.
QString desktopEntryProgram(const QString &desktopFileText);

} // namespace SystemInfoRules
