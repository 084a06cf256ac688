// A running slideshow holds the desktop's screen saver off through the service the desktop
// offers (the freedesktop one of KDE and Xfce, GNOME's session manager, the desktop portal),
// and lets go when it stops or the window closes; without any the program says so once and
// goes on. Runs on a private session bus (dbus-run-session) with stand-in services.
#include "E2e.h"
#include "StandInService.h"

#include <QFile>
#include <QTest>

using namespace e2e;

class TestScreenSaver : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a private session bus: run under dbus-run-session");
    }

    // First, while no service owns the name: the slideshow runs, and the program says once
    // that it cannot hold the screen saver off, however often the show starts.
    void withoutTheServiceOneWarning()
    {
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid(QSize(200, 150), Qt::red).save(picture);
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("+slideshow"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        key(window, {QStringLiteral("s"), QStringLiteral("s"), QStringLiteral("s")});
        QString err;
        QVERIFY(waitFor([&] {
            err += mirror.stderrText();
            return err.contains(QLatin1String("cannot be held off"));
        }));
        // Let the later presses be handled, then count.
        key(window, {QStringLiteral("s"), QStringLiteral("s")});
        QTest::qWait(500);
        err += mirror.stderrText();
        QCOMPARE(err.count(QLatin1String("cannot be held off")), 1);
        QVERIFY(mirror.running());
    }

    // Each row: the stand-in for what a kind of desktop offers, and what it is told of the
    // first and second hold and their ends.
    void slideshowHoldsTheScreenSaverOff_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("freedesktop (KDE, Xfce)")
            << QStringLiteral("screensaver_standin.py") << QStringList{}
            << QStringList{"inhibit Korva Dovodi|Slideshow 42", "uninhibit 42", "inhibit Korva Dovodi|Slideshow 43",
                           "uninhibit 43"};
        QTest::newRow("GNOME's session manager")
            << QStringLiteral("screensaver_standin.py") << QStringList{QStringLiteral("--gnome")}
            << QStringList{"inhibit Korva Dovodi|Slideshow|idle 42", "uninhibit 42",
                           "inhibit Korva Dovodi|Slideshow|idle 43", "uninhibit 43"};
        QTest::newRow("desktop portal")
            << QStringLiteral("portal_standin.py") << QStringList{}
            << QStringList{"inhibit idle|Slideshow standin1", "close standin1", "inhibit idle|Slideshow standin2",
                           "close standin2"};
    }
    void slideshowHoldsTheScreenSaverOff()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, options);
        QFETCH(QStringList, calls);
        Sandbox box;
        box.initMain();
        StandInService service(script, box.path(QStringLiteral("screensaver.log")), options);
        QVERIFY(service.ready());
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid(QSize(200, 150), Qt::red).save(picture);

        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("+slideshow"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(service.callsAre(calls.mid(0, 1)));
        // S stops the show: released.
        key(window, {QStringLiteral("s")});
        QVERIFY(service.callsAre(calls.mid(0, 2)));
        // Started again, then the window closes: released once more.
        key(window, {QStringLiteral("s")});
        QVERIFY(service.callsAre(calls.mid(0, 3)));
        key(window, {QStringLiteral("Escape")});
        QVERIFY(mirror.waitForExit(10000));
        QVERIFY(service.callsAre(calls));
    }

    // A window without a slideshow never asks.
    void noSlideshowNoHold()
    {
        Sandbox box;
        box.initMain();
        StandInService service(QStringLiteral("screensaver_standin.py"), box.path(QStringLiteral("screensaver.log")));
        QVERIFY(service.ready());
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid(QSize(200, 150), Qt::blue).save(picture);
        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        key(window, {QStringLiteral("Escape")});
        QVERIFY(mirror.waitForExit(10000));
        QVERIFY(service.calls().isEmpty());
    }
};

QTEST_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"
