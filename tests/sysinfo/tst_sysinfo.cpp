// System information, checked against this machine itself, and the rules behind it.
#include "sysinfo/LinuxSystemInfo.h"
#include "sysinfo/SystemInfoRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs the program, waits up to ten seconds for it, and returns its standard output trimmed. If it
// fails to start or runs too long, the result is whatever output arrived, possibly empty.
QString command(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void writeFile(const QString &path, const QByteArray &text)
{
    // Parent folders are made first, so nested paths such as config/user-dirs.dirs can be written
    // inside a fresh temporary folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}
} // namespace

// Two kinds of test: some compare LinuxSystemInfo with this machine through shell commands and
// /proc, and table-driven ones feed fixed inputs to SystemInfoRules.
class TestSysInfo : public QObject {
    Q_OBJECT
private slots:
    void namesAndFoldersOfThisMachine()
    {
        LinuxSystemInfo info;
        QCOMPARE(info.userName(), command(QStringLiteral("id"), {QStringLiteral("-un")}));
        QCOMPARE(info.computerName(), command(QStringLiteral("hostname"), {}));
        const QString temp = info.tempPath();
        // The temp path keeps its trailing slash, while the system path below must not have one.
        QVERIFY(temp.endsWith(u'/'));
        QVERIFY(QFileInfo(temp).isDir());
        QVERIFY(QFileInfo(info.systemPath()).isDir());
        QVERIFY(!info.systemPath().endsWith(u'/'));
    }

    void memoryOfThisMachine()
    {
        QFile f(QStringLiteral("/proc/meminfo"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        qint64 totalKb = 0, availableKb = 0;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "MemTotal:")
                totalKb = parts[1].toLongLong();
            if (parts.size() >= 2 && parts[0] == "MemAvailable:")
                availableKb = parts[1].toLongLong();
        }
        LinuxSystemInfo info;
        // The kB total is cut to whole MB and 2 is added: 8000000 kB gives 7812 + 2 = 7814. A
        // result above 32767 expects 0, matching memoryOverflowsToZero.
        const qint64 expectTotal = totalKb / 1024 + 2;
        QCOMPARE(qint64(info.totalRamMb()), expectTotal > 32767 ? 0 : expectTotal);
        // Available memory moves while we look; it stays within a few megabytes.
        QVERIFY(qAbs(qint64(info.freeRamMb()) - availableKb / 1024) < 64 || availableKb / 1024 > 32767);
    }

    void volumeSerialIsTheRootFileSystemId()
    {
        // stat prints the file system id in hex. Leading zeros are stripped and the letters
        // upper-cased, the same shape that volumeSerialDropsLeadingZeros checks.
        QString fsid = command(QStringLiteral("stat"), {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%i"), QStringLiteral("/")});
        // The size check keeps one character, so an id of all zeros stays "0".
        while (fsid.startsWith(u'0') && fsid.size() > 1)
            fsid.remove(0, 1);
        QCOMPARE(LinuxSystemInfo().volumeSerial(QString()), fsid.toUpper());
    }

    void osNameFromThisKernel()
    {
        const QString release = command(QStringLiteral("uname"), {QStringLiteral("-r")});
        const OsVersionInfo v = LinuxSystemInfo().osVersionInfo();
        // The version must begin uname's release and be followed by a dot, as 6.1 does in
        // 6.1.0-28-amd64.
        QVERIFY(release.startsWith(v.version + u'.'));
        const QString name = LinuxSystemInfo().osName();
        // The name contains "64." plus version, a dot and build, the shape shown by the last
        // osNameShape row.
        QVERIFY2(name.contains(QStringLiteral("64.") + v.version + u'.' + v.build), qPrintable(name));
    }

    void specialFoldersFollowTheXdgUserFolders()
    {
        QTemporaryDir dir;
        // qputenv changes the environment for the rest of the run, so each test that relies on
        // HOME sets it again itself.
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // The entries refer to $HOME, and the expected paths are those entries resolved against
        // the temporary HOME.
        writeFile(dir.filePath(QStringLiteral("config/user-dirs.dirs")),
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        LinuxSystemInfo info;
        QCOMPARE(info.desktopPath(), dir.filePath(QStringLiteral("Schreibtisch")));
        QCOMPARE(info.documentsPath(), dir.filePath(QStringLiteral("Dokumente")));
        QCOMPARE(info.picturesPath(), dir.filePath(QStringLiteral("Bilder")));
        // An id with no known folder gives an empty string.
        QCOMPARE(info.specialFolder(12345), QString());
    }

    void defaultBrowserFromTheHtmlAssociation()
    {
        QTemporaryDir dir;
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        // The data folders point somewhere that does not exist, so only associations written by
        // this test can be found. With none written, the code stays at 32 or below.
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("none")).toLocal8Bit());
        LinuxSystemInfo info;
        QVERIFY(info.defaultBrowser().code <= 32);

        const QString program = dir.filePath(QStringLiteral("bin/webview"));
        writeFile(program, "#!/bin/sh\n");
        // Owner read and execute permission, so the Exec line names a runnable file.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        writeFile(dir.filePath(QStringLiteral("data/applications/webview.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Web\nExec=" + program.toUtf8() + " %u\n");
        writeFile(dir.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\ntext/html=webview.desktop\n");
        const DefaultBrowser browser = info.defaultBrowser();
        QCOMPARE(browser.path, program);
        // Once mimeapps.list maps text/html to the entry, the path is the Exec program without its
        // %u and the code rises above 32.
        QVERIFY(browser.code > 32);
    }

    // The rows show rounding in two steps: milliseconds to hundredths of a second, then to whole
    // seconds with halves going to even. 1499 becomes 1.50 and then 2, 2496 becomes 2.50 and then
    // 2, and 2995 becomes 3.00 and then 3.
    void idleSecondsRounding_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("seconds");
        QTest::newRow("just pressed") << qint64(0) << 0;
        QTest::newRow("below half") << qint64(1494) << 1;
        QTest::newRow("two decimals make a half, which goes up to even") << qint64(1499) << 2;
        QTest::newRow("half goes to even, down") << qint64(2500) << 2;
        QTest::newRow("half goes to even, up") << qint64(3500) << 4;
        QTest::newRow("two decimals first") << qint64(2496) << 2;
        QTest::newRow("two decimals first, up") << qint64(2995) << 3;
    }
    void idleSecondsRounding()
    {
        QFETCH(qint64, ms);
        QFETCH(int, seconds);
        QCOMPARE(SystemInfoRules::idleSeconds(ms), seconds);
    }

    // Bytes are cut to whole MB, extra is added, and any sum above 32767 becomes 0. 4095 MB plus
    // 1048575 bytes gives 4095 + 2 = 4097, and 32766 + 2 = 32768 overflows.
    void memoryOverflowsToZero_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("mb");
        QTest::newRow("cut to whole MB, plus two") << quint64(4095) * 1048576 + 1048575 << 2 << 4097;
        QTest::newRow("largest that fits") << quint64(32765) * 1048576 << 2 << 32767;
        QTest::newRow("one more overflows") << quint64(32766) * 1048576 << 2 << 0;
        QTest::newRow("free memory, no extra") << quint64(32767) * 1048576 << 0 << 32767;
        QTest::newRow("32 GB free") << quint64(32768) * 1048576 << 0 << 0;
    }
    void memoryOverflowsToZero()
    {
        QFETCH(quint64, bytes);
        QFETCH(int, extra);
        QFETCH(int, mb);
        QCOMPARE(int(SystemInfoRules::ramMb(bytes, extra)), mb);
    }

    void volumeSerialDropsLeadingZeros()
    {
        QCOMPARE(SystemInfoRules::volumeSerial(0x00ABCDEFu), QStringLiteral("ABCDEF"));
        // Upper-case hex with no leading zeros, and a 64-bit value keeps all sixteen digits.
        QCOMPARE(SystemInfoRules::volumeSerial(0x12345678ABCDEF00ull), QStringLiteral("12345678ABCDEF00"));
    }

    void osNameShape_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("sp");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("pro");
        QTest::addColumn<bool>("word64");
        QTest::addColumn<QString>("expected");
        // As the rows show, platform 2 with 5.x gives XP, with _Pro or _Home added only for 5.1
        // editions, and 6.x gives Vista. word64 picks 32 or 64. "Service Pack 3" shortens to
        // (SP3), while an empty or blank pack leaves no parentheses.
        QTest::newRow("XP professional SP3") << 2 << "Windows XP" << "5.1" << "2600" << "Service Pack 3" << false << true << false << "XP_Pro32.5.1.2600(SP3)";
        QTest::newRow("6.x family is Vista") << 2 << "Windows NT" << "6.1" << "7601" << "Service Pack 1" << false << false << true << "Vista64.6.1.7601(SP1)";
        QTest::newRow("5.2 is XP whatever the edition") << 2 << "Windows NT" << "5.2" << "3790" << "" << true << false << false << "XP32.5.2.3790";
        QTest::newRow("home edition") << 2 << "Windows XP" << "5.1" << "2600" << "" << true << false << false << "XP_Home32.5.1.2600";
        QTest::newRow("98") << 1 << "Windows 98" << "4.10" << "2222" << " " << false << false << false << "Win9832.4.10.2222";
        QTest::newRow("this system's shape") << OsVersionInfo::PlatformLinux << "Debian" << "6.1" << "0" << "12" << false << false << true << "Debian64.6.1.0(SP12)";
    }
    void osNameShape()
    {
        QFETCH(int, platform);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, sp);
        QFETCH(bool, home);
        QFETCH(bool, pro);
        QFETCH(bool, word64);
        QFETCH(QString, expected);
        // The record takes the service pack before the build, the reverse of the column order.
        QCOMPARE(SystemInfoRules::osName({platform, name, version, sp, build}, home, pro, word64), expected);
    }

    void linuxVersionRecord()
    {
        const auto osRelease = SystemInfoRules::parseOsRelease(
            QStringLiteral("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"));
        // The name comes out as Debian and the kernel release splits into version 6.1 and build 0,
        // while VERSION_ID 12 becomes the service pack.
        const OsVersionInfo v = SystemInfoRules::linuxVersionInfo(osRelease, QStringLiteral("6.1.0-28-amd64"));
        QCOMPARE(v.name, QStringLiteral("Debian"));
        QCOMPARE(v.version, QStringLiteral("6.1"));
        QCOMPARE(v.build, QStringLiteral("0"));
        QCOMPARE(v.servicePack, QStringLiteral("12"));
        // With no os-release fields and a release that does not parse, platformId is -1.
        QCOMPARE(SystemInfoRules::linuxVersionInfo({}, QStringLiteral("junk")).platformId, -1);
    }
};

QTEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
