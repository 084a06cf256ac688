/*
 * Pure conversions behind the system-information answers: raw counts become the fixed-width
 * numbers the program reports, and the text of os-release, meminfo and desktop entry files becomes
 * maps or single values. parseOsRelease's map and a kernel release feed linuxVersionInfo, whose
 * record has the shape osName reads, so Linux and Windows names come out in one format. Nothing
 * here calls the system, so the same input always gives the same answer.
 */
#include "sysinfo/SystemInfoRules.h"

#include "platform/ProcessLauncher.h"

#include <QRegularExpression>

#include <cmath>

namespace SystemInfoRules {

qint32 idleSeconds(qint64 idleMilliseconds)
{
    // Rounding to two decimals first lets a value just under a half count as one: 1499 ms is
    // written "1.50", read as 1.5 and rounded to 2, where rounding 1.499 directly would give 1.
    const double twoDecimals = QString::number(double(idleMilliseconds) / 1000.0, 'f', 2).toDouble();
    return qint32(std::nearbyint(twoDecimals)); // the default rounding mode sends halves to even
}

qint16 ramMb(quint64 bytes, int extra)
{
    const quint64 mb = bytes / 1048576u + quint64(extra);
    // The division drops the partial megabyte before 'extra' is added; 64 GiB gives 65536, past
    // qint16's range, so 0 is returned.
    return mb > 32767u ? qint16(0) : qint16(mb);
}

QString volumeSerial(quint64 id)
{
    return QString::number(id, 16).toUpper();
}

QString osName(const OsVersionInfo &info, bool home, bool professional, bool word64)
{
    const int major = info.version.section(u'.', 0, 0).toInt();
    const int minor = info.version.section(u'.', 1, 1).toInt();
    const bool isXp = info.platformId == OsVersionInfo::PlatformNT && major == 5 && minor == 1 && info.build.toInt() >= 2600;
    const bool isSix = info.platformId == OsVersionInfo::PlatformNT && major == 6;

    QString name;
    // Version 5.2 counts as XP on any platform; only the 5.1 case needs the NT platform and build
    // 2600 or later.
    if (info.version == QLatin1String("5.2") || isXp)
        name = QStringLiteral("XP");
    else if (isSix)
        name = QStringLiteral("Vista");
    else
        name = QString(info.name).replace(QLatin1String("Windows"), QLatin1String("Win")).trimmed().remove(u' ');

    if (home && isXp)
        name += QLatin1String("_Home");
    else if (professional && isXp)
        name += QLatin1String("_Pro");

    name += word64 ? QLatin1String("64.") : QLatin1String("32.");
    name += info.version + u'.' + info.build;
    // Only the last two characters of the service pack are kept: "Service Pack 3" gives "(SP3)", a
    // VERSION_ID of "22.04" gives "(SP04)".
    if (!info.servicePack.trimmed().isEmpty())
        name += QLatin1String("(SP") + info.servicePack.right(2).trimmed() + u')';
    return name;
}

QMap<QString, QString> parseOsRelease(const QString &text)
{
    QMap<QString, QString> values;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Comment lines, lines without '=' and lines starting with '=' (no key) are skipped; a
        // later duplicate key replaces the earlier value in the map.
        if (line.startsWith(u'#') || eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq), value);
    }
    return values;
}

QMap<QString, quint64> parseMeminfo(const QString &text)
{
    QMap<QString, quint64> values;
    // Rows whose name holds anything but word characters, such as Active(anon), do not match and
    // are left out; "MemTotal: 16 kB" is stored as 16384.
    static const QRegularExpression row(QStringLiteral("^(\\w+):\\s+(\\d+)\\s*(kB)?"),
                                        QRegularExpression::MultilineOption);
    auto it = row.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        quint64 v = m.captured(2).toULongLong();
        if (!m.captured(3).isEmpty())
            v *= 1024u;
        values.insert(m.captured(1), v);
    }
    return values;
}

OsVersionInfo linuxVersionInfo(const QMap<QString, QString> &osRelease, const QString &kernelRelease)
{
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const auto m = numbers.match(kernelRelease);
    if (!m.hasMatch())
        return {};
    OsVersionInfo info;
    info.platformId = OsVersionInfo::PlatformLinux;
    const QString distribution = osRelease.value(QStringLiteral("NAME")).section(u' ', 0, 0);
    info.name = distribution.isEmpty() ? QStringLiteral("Linux") : distribution;
    info.version = m.captured(1) + u'.' + m.captured(2);
    // A missing third number gives build 0; the mask keeps the build within 16 bits, so 70000
    // becomes 4464.
    info.build = QString::number(m.captured(3).toUInt() & 0xFFFFu);
    info.servicePack = osRelease.value(QStringLiteral("VERSION_ID"));
    return info;
}

QString desktopEntryProgram(const QString &desktopFileText)
{
    bool inEntry = false;
    for (const QString &raw : desktopFileText.split(u'\n')) {
        const QString line = raw.trimmed();
        // Every group header turns the search off except [Desktop Entry], so Exec lines of other
        // groups are ignored; the first matching Exec line ends the search.
        if (line.startsWith(u'['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            const QStringList pieces = ProcessLauncher::splitCommandLine(line.mid(5));
            return pieces.isEmpty() ? QString() : pieces.first();
        }
    }
    return {};
}

} // namespace SystemInfoRules
