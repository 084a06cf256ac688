// System information that needs a real X display: monitors and the user's idle time.
#include "sysinfo/LinuxSystemInfo.h"

#include "E2e.h"

#include <QGuiApplication>
#include <QTest>

class TestSysInfoX : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!e2e::haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    // The first line of xrandr --listmonitors has the form "Monitors: N"; the text after the colon
    // is trimmed and read as the count, e.g. "Monitors: 2" gives 2.
    void monitorCountMatchesTheServer()
    {
        const QString monitors = e2e::x({QStringLiteral("xrandr"), QStringLiteral("--listmonitors")}).out;
        const int expected = monitors.section(u'\n', 0, 0).section(u':', 1).trimmed().toInt();
        QVERIFY(expected >= 1);
        QCOMPARE(LinuxSystemInfo().monitorCount(), expected);
    }

    void idleTimeFollowsTheServer()
    {
        LinuxSystemInfo info;
        // A synthetic shift press resets the server's idle counter, so the reading right after it
        // is 0 seconds.
        e2e::x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("shift")});
        QCOMPARE(info.idleSeconds(), 0);
        // This waits on the raw server counter in milliseconds; idleSeconds is read only after the
        // wait succeeds.
        QVERIFY(e2e::waitFor([] { return LinuxSystemInfo::xIdleMilliseconds() >= 1600; }, 5000));
        QVERIFY(info.idleSeconds() >= 2);
    }
};

// A custom main instead of QTEST_MAIN, so the platform can be chosen before QGuiApplication is
// created. Without a display the offscreen platform still starts, and init skips every test.
int main(int argc, char *argv[])
{
    if (e2e::haveDisplay()) {
        qputenv("DISPLAY", qgetenv("KORVA_E2E_DISPLAY"));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    TestSysInfoX test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sysinfo_x.moc"
