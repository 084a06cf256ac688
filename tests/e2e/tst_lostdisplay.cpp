// The X server going away under a listening window, on an Xvfb of the test's own (the
// suite's shared display stays up): the window ends at once and leaves the settings and the
// command folder as a close leaves them, with nothing half written.
#include "E2e.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An X server of one test, stopped as a crash would stop it.
class PrivateX {
public:
    // Blocks for up to 10 s until Xvfb writes its display number or exits. If no number arrives,
    // display() stays empty, and the test checks for that before going on.
    PrivateX()
    {
        // Xvfb picks a free display and tells its number on the descriptor it is given.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-noreset")});
        waitFor([&] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; }, 10000);
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = u':' + QString::fromLatin1(number);
    }
    // Kills the server even when a failed check returns from the test early.
    ~PrivateX() { kill(); }
    QString display() const { return m_display; }
    // Does nothing once the server has stopped, so the destructor after the test's own kill is
    // harmless; waiting for the exit makes the server truly gone before the test starts timing.
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    // Runs a command against this server rather than the shared display. The exit code is left
    // unset when the command does not finish within 10 s, but whatever output it wrote is still
    // read.
    RunResult run(const QStringList &command) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(command.first(), command.mid(1));
        RunResult r;
        if (p.waitForFinished(10000))
            r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        return r;
    }

private:
    QProcess m_server;
    // Stays empty until Xvfb reports a number, as ":" followed by that number.
    QString m_display;
};

} // namespace

class TestLostDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("end-to-end tests run under scripts/xrun");
    }

    // The settings' Addon.Dovodi.ID either holds this window's pid or the unrelated value 999999.
    void endsAsOnAClose_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("the settings name this window") << true;
        QTest::newRow("the settings name another window") << false;
    }
    void endsAsOnAClose()
    {
        QFETCH(bool, named);
        PrivateX server;
        QVERIFY2(!server.display().isEmpty(), "Xvfb did not start");
        Sandbox box;
        // Set before initMain and before the program starts, so the program connects to the
        // private server.
        box.env.insert(QStringLiteral("DISPLAY"), server.display());
        box.initMain();
        const QString share = box.path(QStringLiteral("share"));
        const QString commands = share + QStringLiteral("/_ZirediDOR");
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.Share"), share});
        QDir().mkpath(commands);
        const QString picture = box.path(QStringLiteral("pic.png"));
        QVERIFY(solid(QSize(200, 150), Qt::darkCyan).save(picture));

        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString pid = QString::number(mirror.pid());
        QString window;
        // The window is looked up by pid on the private server, and the first line of xdotool's
        // output is taken; the search is repeated until the window is visible.
        QVERIFY(waitFor([&] {
            window = server.run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), pid})
                         .out.section(u'\n', 0, 0)
                         .trimmed();
            return !window.isEmpty();
        }));
        // The window must have focus first, because xdotool key sends keys to the focused window.
        server.run({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        server.run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("ctrl+w")});
        const QString commandFile = commands + u'/' + pid + QStringLiteral(".txt");
        // After Ctrl+W the window has a command file named <pid>.txt and its pid is in the
        // settings; these are the things a close is expected to undo.
        QVERIFY(waitFor([&] { return QFile::exists(commandFile); }));
        QVERIFY(waitFor([&] { return box.setting(QStringLiteral("Addon.Dovodi.ID")) == pid; }));
        if (!named)
            box.korvaMain({QStringLiteral("set"), QStringLiteral("Addon.Dovodi.ID"), QStringLiteral("999999")});

        const QString settingsFile = box.configHome() + QStringLiteral("/Lumenfold.conf");
        // Snapshots of the settings bytes and of the config folder's entries, including hidden
        // ones, so that any rewrite or leftover temporary file shows up afterwards.
        const QByteArray settingsBefore = readFile(settingsFile);
        const QStringList configBefore = QDir(box.configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY(settingsBefore.contains("Addon.Dovodi.ID"));

        QElapsedTimer sinceKill;
        sinceKill.start();
        server.kill();
        QVERIFY2(mirror.waitForExit(5000), "the window outlived its display");
        const qint64 endedAfterMs = sinceKill.elapsed();
        QVERIFY(!mirror.crashed());
        // waitForExit allows 5 s, so this tighter limit checks that the window ended at once and
        // not merely in the end.
        QVERIFY2(endedAfterMs < 1000, qPrintable(QStringLiteral("ended %1 ms after the display").arg(endedAfterMs)));

        // Written whole, once: the file as it was, with only the ID emptied when it named us.
        QByteArray expected = settingsBefore;
        // Example: with pid 4321, "Addon.Dovodi.ID=4321" must become "Addon.Dovodi.ID=". In the
        // other row, every byte must stay the same.
        if (named)
            expected.replace("Addon.Dovodi.ID=" + pid.toLatin1(), "Addon.Dovodi.ID=");
        QCOMPARE(readFile(settingsFile), expected);
        QCOMPARE(QDir(box.configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), configBefore);
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.ID")), named ? QString() : QStringLiteral("999999"));
        // The command file goes only when the settings named this window; otherwise it is the
        // single entry left in the folder.
        QCOMPARE(QFile::exists(commandFile), !named);
        QCOMPARE(QDir(commands).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), named ? 0 : 1);
    }
};

QTEST_MAIN(TestLostDisplay)
#include "tst_lostdisplay.moc"
