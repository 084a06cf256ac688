// Starting the program as the main application, a user at a shell and a first-time user do.
#include "E2e.h"
#include "KorvaSite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <csignal>

using namespace e2e;

namespace {
// A window on a 120 x 80 picture of four quarters, placed so it needs no centring.
Program startOnQuarters(Sandbox &box)
{
    box.initMain();
    const QString picture = box.path(QStringLiteral("q.bmp"));
    quarters(120, 80).save(picture);
    // The xy=50,50 position keeps the 120 x 80 window fully on screen, so openClone can compare
    // its pixels with quarters(120, 80) directly.
    return Program(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=50,50"), picture});
}

// Presses C in a window and answers the clone that appears showing the same picture; empty
// when none does.
QString openClone(Program &mirror, const QString &from, const QStringList &known)
{
    // The c key asks the running process to open another window; the new one is found by comparing
    // mirror.windows() against the windows the caller already knows.
    key(from, {QStringLiteral("c")});
    QString clone;
    // Any listed window missing from known counts as the clone; if several new ones appear, the
    // last one listed wins.
    waitFor([&] {
        for (const QString &w : mirror.windows())
            if (!known.contains(w))
                clone = w;
        return !clone.isEmpty();
    });
    // A new window is accepted only once its pixels match the 120 x 80 quarters picture, so this
    // works only on windows started through startOnQuarters. If no window appeared, the pixel wait
    // is skipped because of the short-circuit.
    if (clone.isEmpty() || !waitFor([&] { return samePixels(grab(clone), quarters(120, 80)); }))
        return {};
    return clone;
}
// A start whose keyword feed the stand-in site takes and never answers.
struct FeedThatStalls {
    // site is declared before box, so it is built first and its base() is ready when the
    // constructor copies it into box.env.
    KorvaSite site;
    Sandbox box;
    FeedThatStalls()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        // Twenty seconds is longer than any wait in the tests that use this, so the feed request
        // is still open when the program is ended by idle time or by a signal.
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("20000"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
        // In stall mode the site accepts the request on this path and never sends a reply.
        site.setMode(QStringLiteral("mode=stall&path=/webfeed/RizoroZuz.asp"));
    }
    // The site's log is the only sign that the program has sent the request, so tests wait on this
    // before ending the program.
    bool asked() const { return site.log().contains(QStringLiteral("GET /webfeed/RizoroZuz.asp?id=news")); }
    // The temporary files of downloads, and the new files written beside them.
    QStringList downloadFiles() const
    {
        // Names that start with 32 lowercase hex digits and then .tmp. There is no end anchor, so
        // a name that continues after ".tmp" also matches; this is how files written beside a
        // download are counted.
        static const QRegularExpression name(QStringLiteral("^[0-9a-f]{32}\\.tmp"));
        return QDir(box.tempDir()).entryList(QDir::Files | QDir::Hidden).filter(name);
    }
};
} // namespace

class TestStartupE2e : public QObject {
    Q_OBJECT
private slots:
    // This runs before every test function, so without the display every test is skipped rather
    // than failed.
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void placedWhereTheCommandLineSays()
    {
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("q.bmp"));
        QVERIFY(quarters(240, 160).save(picture));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=100,50"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        // The geometry is exactly the picture size at the given position, e.g. QRect(100, 50, 240,
        // 160) for a 240 x 160 picture at xy=100,50.
        QVERIFY(waitFor([&] { return geometry(window) == QRect(100, 50, 240, 160); }));
    }

    void readmeStartLineEndsAfterItsIdleTime()
    {
        // The README's start line, with a shorter idle time: the options in that order, the
        // slideshow on.
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("q.bmp"));
        QVERIFY(quarters(120, 80).save(picture));
        QElapsedTimer since;
        since.start();
        // wh=800,600 overrides the picture size: the window is 800 x 600 even though the picture
        // is 120 x 80.
        Program mirror(box, binPath(QStringLiteral("korvacm")),
                       {QStringLiteral("xy=100,50"), QStringLiteral("wh=800,600"), QStringLiteral("t-3"),
                        QStringLiteral("+slideshow"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(waitFor([&] { return geometry(window) == QRect(100, 50, 800, 600); }));
        // Without input it closes at the slideshow's first step once its 3 seconds are past.
        QVERIFY(mirror.waitForExit(30000));
        // More than 3000 ms shows the window did not close before its t-3 idle time had run out.
        QVERIFY(since.elapsed() > 3000);
        QCOMPARE(mirror.exitCode(), 0);
    }

    void idleExitWhileTheStartsFeedDoesNotAnswer()
    {
        FeedThatStalls feed;
        QElapsedTimer since;
        since.start();
        Program mirror(feed.box, binPath(QStringLiteral("korvacm")), {QStringLiteral("t-3"), QStringLiteral("content"), QStringLiteral("news")});
        // With t-3 set, the program must end while the feed is stalled. The wait for asked()
        // proves the request was really open when it ended.
        QVERIFY(waitFor([&] { return feed.asked(); }, 15000));
        // Closed by its idle time while the feed still has 20 seconds to answer.
        QVERIFY(mirror.waitForExit(15000));
        // Under 15 s means it did not wait for the 20 s web time-out.
        QVERIFY(since.elapsed() < 15000);
        QCOMPARE(mirror.exitCode(), 0);
        // An empty list means an interrupted feed leaves no download files behind in the temp
        // folder.
        QCOMPARE(feed.downloadFiles(), QStringList{});
    }

    // Each row runs the test below once with that signal.
    void endSignalsGiveUpTheStartsFeed_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endSignalsGiveUpTheStartsFeed()
    {
        QFETCH(int, signalNumber);
        FeedThatStalls feed;
        // There is no t- option here, so only the signal can end the program.
        Program mirror(feed.box, binPath(QStringLiteral("korvacm")), {QStringLiteral("content"), QStringLiteral("news")});
        QVERIFY(waitFor([&] { return feed.asked(); }, 15000));
        // The feed's download file waits beside the request.
        QCOMPARE(feed.downloadFiles().size(), 1);
        // kill returns 0 when the signal was delivered to the process.
        QCOMPARE(::kill(pid_t(mirror.pid()), signalNumber), 0);
        QVERIFY(mirror.waitForExit(5000));
        // Not crashed and exit code 0 means the program handled the signal and ended normally,
        // instead of being killed by the default action.
        QVERIFY(!mirror.crashed());
        QCOMPARE(mirror.exitCode(), 0);
        QCOMPARE(feed.downloadFiles(), QStringList{});
    }

    void transparentPngShowsWhite()
    {
        Sandbox box;
        box.initMain();
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The temporary QPainter ends painting at the end of this statement, before save. The left
        // 100 x 100 becomes opaque blue and the right half stays transparent.
        QPainter(&image).fillRect(0, 0, 100, 100, Qt::blue);
        const QString picture = box.path(QStringLiteral("half.png"));
        QVERIFY(image.save(picture));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(waitFor([&] {
            const QImage shot = grab(window);
            // (50, 50) samples the blue half and (150, 50) samples the transparent half, which
            // must be drawn white.
            return shot.size() == QSize(200, 100) && shot.pixel(50, 50) == qRgb(0, 0, 255)
                && shot.pixel(150, 50) == qRgb(255, 255, 255);
        }));
    }

    void startCountersLandInTheSettings()
    {
        Sandbox box;
        // Unlike every other test, initMain(false) is used here. The first start below then shows
        // the About message of a first run.
        box.initMain(false);
        const QString picture = box.path(QStringLiteral("q.bmp"));
        QVERIFY(quarters(64, 64).save(picture));
        {
            // The first run greets with the About message; Enter closes it.
            Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
            // The window is found by this title prefix, so any version after "1." matches.
            const QString about = mirror.window(QStringLiteral("Korva Dovodi 1."));
            QVERIFY(!about.isEmpty());
            key(about, {QStringLiteral("Return")});
            // After Enter, the picture window appears at the 64 x 64 size of its picture.
            QVERIFY(waitFor([&] { return geometry(mirror.window()).size() == QSize(64, 64); }));
        }
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi")), QStringLiteral(KORVA_BIN_DIR));
        // This counter counts starts: it is 1 after the first start and 2 after the second, as
        // checked further down.
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.Reflections")), QStringLiteral("1"));
        // Today's date in yyyyMMdd form, e.g. 20240131 for 31 January 2024.
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.LastRun")), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        QVERIFY(box.setting(QStringLiteral("Addon.Dovodi.Version")).startsWith(QLatin1String("1.")));
        {
            Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
            const QString window = mirror.window();
            QVERIFY(waitFor([&] { return geometry(window).size() == QSize(64, 64); }));
            // Focus registers the window for the main application; closing it clears that.
            x({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            // The stored ID is the process id of the focused program, written as decimal text.
            QVERIFY(waitFor([&] { return box.setting(QStringLiteral("Addon.Dovodi.ID")) == QString::number(mirror.pid()); }));
            key(window, {QStringLiteral("Escape")});
            QVERIFY(mirror.waitForExit(5000));
        }
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.Reflections")), QStringLiteral("2"));
        // An empty ID after the window closes shows the registration was cleared on exit.
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.ID")), QString());
    }

    void secondKioskStartEndsAtOnce()
    {
        KorvaSite site;
        // The site answers this path with "ok"; the request for it shows a kiosk start got past
        // its early exit.
        site.put(QStringLiteral("utils/checkie.asp"), "ok");
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        Program kiosk(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        QVERIFY(!kiosk.window().isEmpty());
        QVERIFY(waitFor([&] { return site.log().contains(QStringLiteral("GET /utils/checkie.asp")); }));
        // The start writes its settings in one go as it ends.
        QVERIFY(waitFor([&] { return box.setting(QStringLiteral("Dovodi.Z7W.Ice")) == QLatin1String("1"); }));

        Program second(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        // The second /s start ends with code 0 within 5 s while the first kiosk keeps running.
        QVERIFY(second.waitForExit(5000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(kiosk.running());
        // Any key ends the kiosk.
        key(kiosk.window(), {QStringLiteral("space")});
        QVERIFY(kiosk.waitForExit(5000));
    }

    // Each row runs the test below once, with the kiosk in the picture window's session or in
    // another session.
    void kioskEndsBesideAWindowOfTheSameSessionOnly_data()
    {
        QTest::addColumn<bool>("sameSession");
        QTest::newRow("same session") << true;
        QTest::newRow("another session") << false;
    }
    void kioskEndsBesideAWindowOfTheSameSessionOnly()
    {
        QFETCH(bool, sameSession);
        KorvaSite site;
        site.put(QStringLiteral("utils/checkie.asp"), "ok");
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        const QString picture = box.path(QStringLiteral("q.bmp"));
        QVERIFY(quarters(64, 64).save(picture));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        QVERIFY(waitFor([&] { return geometry(mirror.window()).size() == QSize(64, 64); }));

        // XDG_RUNTIME_DIR is changed after mirror has started, so only the kiosk sees the other
        // runtime folder. That folder is private to its owner (mode 0700).
        if (!sameSession) {
            // The same display, but the runtime folder of another login.
            const QString runtime = box.path(QStringLiteral("runtime"));
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            box.env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        Program kiosk(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        // In the same session the kiosk exits before it asks the site anything. In another session
        // it opens its window and makes the check request.
        if (sameSession) {
            QVERIFY(kiosk.waitForExit(5000));
            QCOMPARE(kiosk.exitCode(), 0);
            QVERIFY(!site.log().contains(QStringLiteral("GET /utils/checkie.asp")));
        } else {
            QVERIFY(!kiosk.window().isEmpty());
            QVERIFY(waitFor([&] { return site.log().contains(QStringLiteral("GET /utils/checkie.asp")); }));
            QVERIFY(kiosk.running());
        }
        // The kiosk never ends the picture window's process, in either case.
        QVERIFY(mirror.running());
    }

    void closingACloneLeavesTheRegistrationAlone()
    {
        Sandbox box;
        Program mirror = startOnQuarters(box);
        const QString first = mirror.window();
        QVERIFY(waitFor([&] { return geometry(first).size() == QSize(120, 80); }));
        const QString clone = openClone(mirror, first, {first});
        QVERIFY(!clone.isEmpty());

        // The pid is turned into text now, while the process is still running, for the comparisons
        // after it exits.
        const QString pid = QString::number(mirror.pid());
        x({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), first});
        QVERIFY(waitFor([&] { return box.setting(QStringLiteral("Addon.Dovodi.ID")) == pid; }));
        key(clone, {QStringLiteral("Escape")});
        QVERIFY(waitFor([&] { return mirror.windows() == QStringList{first}; }));
        // The clone belongs to the same process, so closing it leaves the ID in place. Only the
        // last window's exit clears it, as checked below.
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.ID")), pid);
        key(first, {QStringLiteral("Escape")});
        QVERIFY(mirror.waitForExit(5000));
        QCOMPARE(box.setting(QStringLiteral("Addon.Dovodi.ID")), QString());
    }

    // The About of a clone names the process's command line, as the first window's does.
    void cloneAboutShowsTheCommandLine()
    {
        Sandbox box;
        Program mirror = startOnQuarters(box);
        const QString first = mirror.window();
        QVERIFY(waitFor([&] { return geometry(first).size() == QSize(120, 80); }));
        const QString clone = openClone(mirror, first, {first});
        QVERIFY(!clone.isEmpty());
        key(clone, {QStringLiteral("i")});
        const QString about = mirror.window(QStringLiteral("Korva Dovodi 1."));
        QVERIFY(!about.isEmpty());
        // This is the command line startOnQuarters passes. Only its first 30 characters are
        // compared after "Cmd Line:": "xy=50,50 " (9 characters) plus the first 21 of the path.
        const QString line = QStringLiteral("xy=50,50 ") + box.path(QStringLiteral("q.bmp"));
        // The text is checked as black on the palette's window colour, in the application's
        // default font. The check repeats until the About window has drawn it.
        QVERIFY(waitFor([&] {
            return showsText(grab(about), QStringLiteral("Cmd Line:") + line.left(30), QApplication::font(), Qt::black,
                             QApplication::palette().color(QPalette::Window));
        }));
        // Once the command line is drawn, the CLONE marker is checked once, without waiting.
        QVERIFY(showsText(grab(about), QStringLiteral("CLONE"), QApplication::font(), Qt::black,
                          QApplication::palette().color(QPalette::Window)));
        key(about, {QStringLiteral("Return")});
    }

    // Each window is a top-level window of its own: closing a clone leaves the clones it
    // opened, and the first window, open.
    void closingACloneKeepsTheClonesItOpened()
    {
        Sandbox box;
        Program mirror = startOnQuarters(box);
        const QString first = mirror.window();
        QVERIFY(waitFor([&] { return geometry(first).size() == QSize(120, 80); }));
        const QString clone = openClone(mirror, first, {first});
        QVERIFY(!clone.isEmpty());
        // known lists both earlier windows, so only the window opened from the clone is picked up.
        const QString cloneOfClone = openClone(mirror, clone, {first, clone});
        QVERIFY(!cloneOfClone.isEmpty());

        key(clone, {QStringLiteral("Escape")});
        QVERIFY(waitFor([&] { return !mirror.windows().contains(clone); }));
        // Both lists are sorted because mirror.windows() gives no fixed order.
        QStringList left = mirror.windows();
        left.sort();
        QStringList expected{first, cloneOfClone};
        expected.sort();
        QCOMPARE(left, expected);
        // The first window still counts one clone: closing it is its own affair.
        key(cloneOfClone, {QStringLiteral("Escape")});
        QVERIFY(waitFor([&] { return mirror.windows() == QStringList{first}; }));
        // The process keeps running while the first window is open.
        QVERIFY(mirror.running());
    }

    void withoutTheMainApplicationItEnds()
    {
        // There is no initMain here, so the program finds no main application.
        Sandbox box;
        const QString picture = box.path(QStringLiteral("q.bmp"));
        QVERIFY(quarters(64, 64).save(picture));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString message = mirror.window();
        QVERIFY(!message.isEmpty());
        // The only window is a message with this title; no picture window opens.
        QCOMPARE(title(message), QStringLiteral("Korva® Dovodi"));
        key(message, {QStringLiteral("Return")});
        QVERIFY(mirror.waitForExit(5000));
        // No files in the config folder means a start without the main application writes no
        // settings.
        QCOMPARE(QDir(box.configHome()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestStartupE2e)
#include "tst_startup.moc"
