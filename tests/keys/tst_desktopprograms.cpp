// The programs keys start: what runs, with which arguments, and when nothing runs.
#include "Fakes.h"
#include "keys/DesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

namespace {
// Creates the parent folders, writes the bytes and, if asked, adds permission bits on top of the
// current ones. ExeOwner makes a script runnable, which is what a program on PATH needs.
void writeFile(const QString &path, const QByteArray &text, QFile::Permissions extra = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (extra)
        f.setPermissions(f.permissions() | extra);
}
} // namespace

// m_dir holds a config folder and one picture for every test. XDG_CONFIG_HOME points into it, so
// programsIni() is the file DesktopPrograms reads.
class TestDesktopPrograms : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    QString programsIni() const { return m_dir.filePath(QStringLiteral("config/korva/programs.ini")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        // The name holds spaces, a comma and "$(x)", so the tests can see that the path reaches a
        // program as one unchanged argument.
        m_file = m_dir.filePath(QStringLiteral("pics/a, b $(x).jpg"));
        writeFile(m_file, "jpeg");
    }

    // Each test starts without programs.ini unless it writes one.
    void init() { QFile::remove(programsIni()); }

    void configuredPainterGetsTheFileAsOneArgument()
    {
        // The quoted path with a space is a single program. Words after it become arguments placed
        // before the file.
        writeFile(programsIni(), "[programs]\npainter = \"/opt/Paint Box/paint\" --new\n");
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        QVERIFY(programs.startPainter(m_file));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("/opt/Paint Box/paint"));
        QCOMPARE(launcher.starts[0].arguments, (QStringList{"--new", m_file}));
        QCOMPARE(launcher.starts[0].style, WindowStyle::NormalFocus);
    }

    void painterDefaultsToAnInstalledOne()
    {
        QTemporaryDir bin;
        // Two runnable scripts in one folder; painterCommand must name the one the comparison
        // below expects.
        writeFile(bin.filePath(QStringLiteral("gimp")), "#!/bin/sh\n", QFile::ExeOwner);
        writeFile(bin.filePath(QStringLiteral("mtpaint")), "#!/bin/sh\n", QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // PATH is replaced, not extended, so only the temporary folder is searched. It is restored
        // before any comparison, because a failing QCOMPARE returns at once and would leave PATH
        // changed.
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString found = DesktopPrograms::painterCommand();
        qputenv("PATH", QByteArray());
        const QString none = DesktopPrograms::painterCommand();
        qputenv("PATH", oldPath);
        QCOMPARE(found, QStringLiteral("gimp"));
        QCOMPARE(none, QString());

        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        // With no programs.ini (init removed it) and nothing on PATH, there is no painter:
        // startPainter fails and nothing starts.
        qputenv("PATH", QByteArray());
        QVERIFY(!programs.startPainter(m_file));
        qputenv("PATH", oldPath);
        QVERIFY(launcher.starts.isEmpty());
    }

    void editorGetsItsOptionAndTheFile()
    {
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        // The quoted editor path is the program. "/OE" is placed before the file, and the editor
        // starts minimized with focus.
        QVERIFY(programs.startEditor(QStringLiteral("\"/opt/My Editor/ed\""), m_file));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("/opt/My Editor/ed"));
        QCOMPARE(launcher.starts[0].arguments, (QStringList{"/OE", m_file}));
        QCOMPARE(launcher.starts[0].style, WindowStyle::MinimizedFocus);
        // An empty editor string, or one that is only empty quotes, yields no program. The count
        // of starts stays at one.
        QVERIFY(!programs.startEditor(QString(), m_file));
        QVERIFY(!programs.startEditor(QStringLiteral("\"\""), m_file));
        QCOMPARE(launcher.starts.size(), 1);
    }

    void nothingStartsWithoutAnExistingFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("/no/such/picture.jpg");
        QTest::newRow("address") << QStringLiteral("http://127.0.0.1:9/a.jpg");
        QTest::newRow("folder") << QStringLiteral("/tmp");
    }
    void nothingStartsWithoutAnExistingFile()
    {
        QFETCH(QString, source);
        // A painter is configured, so a false result comes from the source and not from a missing
        // program.
        writeFile(programsIni(), "[Programs]\nPainter=paint\n");
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        QVERIFY(!programs.startPainter(source));
        QVERIFY(!programs.startEditor(QStringLiteral("ed"), source));
        QVERIFY(!programs.showInFileManager(source));
        QVERIFY(launcher.starts.isEmpty());
    }

    void fileManagerShowsTheFileOverTheSessionBus()
    {
        // The bus address points at nothing, yet dbus-send is expected. The launcher is a fake, so
        // nothing is actually sent, and only the variable's presence decides the path taken.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        QVERIFY(programs.showInFileManager(m_file));
        // Unset right after the call so the next tests run without a bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("dbus-send"));
        const QStringList args = launcher.starts[0].arguments;
        QVERIFY(args.contains(QStringLiteral("org.freedesktop.FileManager1.ShowItems")));
        // The comma would split dbus-send's array; it travels encoded, and the rest of the
        // name as an address, never as shell text.
        const QString item = args.at(args.size() - 2);
        // The item is the second-to-last argument. mid(13) skips "array:string:" (6 + 7 = 13
        // characters) and leaves the address.
        QVERIFY2(item.startsWith(QLatin1String("array:string:file://")), qPrintable(item));
        QVERIFY(!item.mid(13).contains(u','));
        // Decoding with QUrl must give back the exact path, so the spaces, the comma and "$(x)"
        // all survive.
        QCOMPARE(QUrl(item.mid(13)).toLocalFile(), m_file);
        QCOMPARE(args.last(), QStringLiteral("string:"));
    }

    void fileManagerWithoutABusOpensTheFolder()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        QVERIFY(programs.showInFileManager(m_file));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("xdg-open"));
        // Without a bus, xdg-open gets the file's folder, not the file.
        QCOMPARE(launcher.starts[0].arguments, QStringList{QFileInfo(m_file).path()});
    }

    void helpAddress_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("address");
        // helpAddress appends "/mirror" to the site and percent-encodes its spaces, so "my site x"
        // becomes "my%20site%20x".
        QTest::newRow("plain") << "http://127.0.0.1:47411" << "http://127.0.0.1:47411/mirror";
        QTest::newRow("spaces") << "http://host/my site x" << "http://host/my%20site%20x/mirror";
    }
    void helpAddress()
    {
        QFETCH(QString, site);
        QFETCH(QString, address);
        QCOMPARE(DesktopPrograms::helpAddress(site), address);
    }

    void helpOpensInTheDefaultBrowser()
    {
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        QVERIFY(programs.openHelp(QStringLiteral("http://127.0.0.1:9")));
        QCOMPARE(launcher.starts.size(), 1);
        // The expected program is the default browser the FakeSystemInfo reports.
        QCOMPARE(launcher.starts[0].program, QStringLiteral("/usr/bin/browser"));
        QCOMPARE(launcher.starts[0].arguments, QStringList{"http://127.0.0.1:9/mirror"});
        QCOMPARE(launcher.starts[0].style, WindowStyle::MinimizedFocus);
    }

    void helpWithoutABrowserStartsNothing()
    {
        // A system whose default browser has an empty path; openHelp then fails and starts
        // nothing.
        class NoBrowser final : public SystemInfo {
        public:
            QString userName() const override { return {}; }
            QString computerName() const override { return {}; }
            QString tempPath() const override { return {}; }
            QString systemPath() const override { return {}; }
            qint32 idleSeconds() const override { return 0; }
            qint16 totalRamMb() const override { return 0; }
            qint16 freeRamMb() const override { return 0; }
            OsVersionInfo osVersionInfo() const override { return {}; }
            QString osName() const override { return {}; }
            qint32 monitorCount() const override { return 1; }
            QString volumeSerial(const QString &) const override { return {}; }
            QString specialFolder(int) const override { return {}; }
            DefaultBrowser defaultBrowser() const override { return {QString(), 31}; }
        } system;
        FakeLauncher launcher;
        DesktopPrograms programs(launcher, system);
        QVERIFY(!programs.openHelp(QStringLiteral("http://127.0.0.1:9")));
        QVERIFY(launcher.starts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopPrograms)
#include "tst_desktopprograms.moc"
