// A running slideshow holds the desktop's screen saver off through the freedesktop service,
// and lets go when it stops or the window closes; without the service the program says so
// once and goes on. Runs on a private session bus (dbus-run-session) with a stand-in service.
#include "E2e.h"

#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

struct StandIn {
    QProcess process;
    QString log;

    explicit StandIn(const Sandbox &box) : log(box.path(QStringLiteral("screensaver.log")))
    {
        // Debian's own interpreter: the D-Bus bindings come as its packages.
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(KORVA_SOURCE_DIR "/tests/tools/screensaver_standin.py"), log});
    }
    ~StandIn()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
    bool ready()
    {
        QByteArray out;
        waitFor([&] {
            out += process.readAllStandardOutput();
            return out.contains("ready") || process.state() == QProcess::NotRunning;
        });
        return out.contains("ready");
    }
    QStringList calls() const
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool callsAre(const QStringList &expected) const
    {
        return waitFor([&] { return calls() == expected; });
    }
};

} // namespace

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

    void slideshowHoldsTheScreenSaverOff()
    {
        Sandbox box;
        box.initMain();
        StandIn service(box);
        QVERIFY(service.ready());
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid(QSize(200, 150), Qt::red).save(picture);

        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("+slideshow"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(service.callsAre({"inhibit Korva Dovodi|Slideshow 42"}));
        // S stops the show: released.
        key(window, {QStringLiteral("s")});
        QVERIFY(service.callsAre({"inhibit Korva Dovodi|Slideshow 42", "uninhibit 42"}));
        // Started again, then the window closes: released once more.
        key(window, {QStringLiteral("s")});
        QVERIFY(service.callsAre({"inhibit Korva Dovodi|Slideshow 42", "uninhibit 42", "inhibit Korva Dovodi|Slideshow 43"}));
        key(window, {QStringLiteral("Escape")});
        QVERIFY(mirror.waitForExit(10000));
        QVERIFY(service.callsAre({"inhibit Korva Dovodi|Slideshow 42", "uninhibit 42", "inhibit Korva Dovodi|Slideshow 43",
                                  "uninhibit 43"}));
    }

    // A window without a slideshow never asks.
    void noSlideshowNoHold()
    {
        Sandbox box;
        box.initMain();
        StandIn service(box);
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
