// The window's tick on a fake clock: the slideshow's steps and wrap, the idle exit, the feed
// refresh, auto-scroll ending, and the views pausing a running show.
#include "content/Navigator.h"
#include "content/Slideshow.h"

#include "Fakes.h"

#include <QTest>

namespace {

struct Fixture : PictureReadiness, ScrollSurface {
    QStringList calls;
    bool ready = true;
    int top = 0;

    FakeLauncher launcher;
    FakeSystemInfo system;
    FakeClock clock;
    FakeSettings settings;
    Navigator nav{launcher, settings, QString()};
    Slideshow show{nav, *this, *this, system, clock};

    explicit Fixture(int entries, int current = 0)
    {
        // Each step the navigator shows is recorded as "show <source>", so a row's expected calls
        // name entries by their index (e0, e1, ...).
        QObject::connect(&nav, &Navigator::currentShown, &nav,
                         [this](const QString &source) { calls << QStringLiteral("show ") + source; });
        QObject::connect(&show, &Slideshow::feedRefreshDue, &show, [this] { calls << QStringLiteral("refresh"); });
        QObject::connect(&show, &Slideshow::idleExitDue, &show, [this] { calls << QStringLiteral("exit"); });
        nav.resetList(QStringLiteral("e0"));
        for (int i = 1; i < entries; ++i)
            nav.append(QStringLiteral("e%1").arg(i));
        nav.setCurrentIndex(current);
    }

    // Only a ready picture lets the show step on; the rows' "notready" word sets this false.
    bool pictureReady() const override { return ready; }
    // Recorded, so a kiosk's recentring is seen between its steps.
    void centreWindow() override { calls << QStringLiteral("centre"); }
    // The picture is as tall as the window; auto-scroll reads its place from here and moves it
    // through setPictureTop.
    int pictureTop() const override { return top; }
    int pictureHeight() const override { return 100; }
    int windowHeight() const override { return 100; }
    void setPictureTop(int t) override { top = t; }
};

} // namespace

class TestSlideshow : public QObject {
    Q_OBJECT
private slots:
    void ticks_data()
    {
        QTest::addColumn<QString>("setup");   // words: on kiosk notready idleExit=N idle=N
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("after");       // current index after the ticks
        QTest::addColumn<QStringList>("calls");
        // From e0, two ticks show e1 and e2 and leave the index at 2.
        QTest::newRow("a running show steps on") << "on" << 3 << 0 << 2 << 2 << QStringList{"show e1", "show e2"};
        QTest::newRow("the last entry wraps to the first") << "on" << 3 << 2 << 1 << 0 << QStringList{"show e0"};
        QTest::newRow("one entry shows itself again") << "on" << 1 << 0 << 1 << 0 << QStringList{"show e0"};
        // Holding for the picture also holds the index: after two ticks it is still 0 and nothing
        // was shown.
        QTest::newRow("no picture yet: no step") << "on notready" << 3 << 0 << 2 << 0 << QStringList{};
        QTest::newRow("a kiosk recentres at each step") << "on kiosk" << 2 << 0 << 1 << 1 << QStringList{"show e1", "centre"};
        QTest::newRow("stopped: no step") << "" << 3 << 0 << 3 << 0 << QStringList{};
        // With input 10 seconds ago and an exit at 3, the third tick calls the exit and the second
        // does not; the index is untouched.
        QTest::newRow("idle exit after its seconds of no input") << "idleExit=3 idle=10" << 2 << 0 << 3 << 0 << QStringList{"exit"};
        QTest::newRow("idle exit waits for its count") << "idleExit=3 idle=10" << 2 << 0 << 2 << 0 << QStringList{};
        // Input 1 second ago is below the 3, so five ticks never reach the exit.
        QTest::newRow("recent input starts the count again") << "idleExit=3 idle=1" << 2 << 0 << 5 << 0 << QStringList{};
        // The slideshow's steps are 15 seconds long: a 30-second idle time is two of them.
        QTest::newRow("idle exit with the show on, in seconds") << "on idleExit=30 idle=100" << 3 << 0 << 2 << 2
                                                                << QStringList{"show e1", "show e2", "exit"};
        QTest::newRow("idle exit with the show on waits its seconds") << "on idleExit=30 idle=100" << 3 << 0 << 1 << 1
                                                                      << QStringList{"show e1"};
        // A picture that never arrives (a feed that does not answer) holds the show, not the exit.
        QTest::newRow("idle exit while no picture is ready") << "idleExit=2 idle=10 notready" << 2 << 0 << 2 << 0 << QStringList{"exit"};
        // One 15-second step already passes the 2 idle seconds, so the first tick exits without a
        // step while the picture is missing.
        QTest::newRow("idle exit while a show waits for its picture") << "on idleExit=2 idle=10 notready" << 3 << 0 << 1 << 0 << QStringList{"exit"};
    }
    void ticks()
    {
        QFETCH(QString, setup);
        QFETCH(int, entries);
        QFETCH(int, current);
        QFETCH(int, ticks);
        QFETCH(int, after);
        QFETCH(QStringList, calls);
        Fixture f(entries, current);
        // Words are applied in the order given; a word without '=' gets 0 as its value, which only
        // the idle words read.
        for (const QString &word : setup.split(u' ', Qt::SkipEmptyParts)) {
            const int value = word.section(u'=', 1).toInt();
            if (word == QLatin1String("on"))
                f.show.toggle();
            else if (word == QLatin1String("kiosk"))
                f.show.setKiosk(true);
            else if (word == QLatin1String("notready"))
                f.ready = false;
            else if (word.startsWith(QLatin1String("idleExit=")))
                f.show.setIdleExitSeconds(value);
            else if (word.startsWith(QLatin1String("idle=")))
                f.system.idle = value;
        }
        // Ticks are called straight, not by the timer, so the rows' counts are exact.
        for (int i = 0; i < ticks; ++i)
            f.show.tick();
        QCOMPARE(f.nav.currentIndex(), after);
        QCOMPARE(f.calls, calls);
    }

    // Toggling on starts the timer at the slide pace, a tick keeps that pace, and toggling off
    // with no idle exit stops it and sets the idle pace.
    void runningShowKeepsItsPace()
    {
        Fixture f(3);
        f.show.toggle();
        QVERIFY(f.show.timerActive());
        QCOMPARE(f.show.interval(), Slideshow::SlideInterval);
        f.show.tick();
        QCOMPARE(f.show.interval(), Slideshow::SlideInterval);
        f.show.toggle();
        QVERIFY(!f.show.timerActive());
        QCOMPARE(f.show.interval(), Slideshow::IdleInterval);
    }

    // The feed refreshes on the first step and then once its minutes have passed.
    void refreshFollowsTheClock_data()
    {
        // Each entry is the minutes the clock moves before that tick. With 5 minutes between
        // refreshes, {0, 3, 1} reaches only 4 minutes after the first, {0, 6} reaches 6 and
        // refreshes again, and {0, 5} stops exactly on 5, which is not enough.
        QTest::addColumn<QList<int>>("minutesBetweenTicks");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("first step refreshes") << QList<int>{0} << 1;
        QTest::newRow("not again within the minutes") << QList<int>{0, 3, 1} << 1;
        QTest::newRow("again once they are past") << QList<int>{0, 6} << 2;
        QTest::newRow("exactly the minutes is not past") << QList<int>{0, 5} << 1;
    }
    void refreshFollowsTheClock()
    {
        QFETCH(QList<int>, minutesBetweenTicks);
        QFETCH(int, refreshes);
        Fixture f(3);
        f.show.setRefreshMinutes(5);
        // Only a running show ticks to a step, and the first step refreshes.
        f.show.toggle();
        for (int minutes : minutesBetweenTicks) {
            f.clock.at = f.clock.at.addSecs(minutes * 60);
            f.show.tick();
        }
        QCOMPARE(int(f.calls.count(QStringLiteral("refresh"))), refreshes);
    }

    // With no refresh minutes set, even the first step does not refresh.
    void noRefreshMinutesNoRefresh()
    {
        Fixture f(3);
        f.show.toggle();
        f.show.tick();
        QVERIFY(!f.calls.contains(QStringLiteral("refresh")));
    }

    // A double-click ends auto-scroll; the tick must then go on at the pace the window needs.
    void endingAutoScrollKeepsTheTick_data()
    {
        // The pace after auto-scroll ends is chosen by what still needs the tick: a running show
        // keeps the slide pace, an idle exit alone keeps the timer at the idle pace, and with
        // neither the timer stops.
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("idleExit");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("interval");
        QTest::newRow("a running show goes on") << true << 0 << true << Slideshow::SlideInterval;
        QTest::newRow("the idle exit goes on counting") << false << 30 << true << Slideshow::IdleInterval;
        QTest::newRow("nothing to tick for") << false << 0 << false << Slideshow::IdleInterval;
    }
    void endingAutoScrollKeepsTheTick()
    {
        QFETCH(bool, running);
        QFETCH(int, idleExit);
        QFETCH(bool, active);
        QFETCH(int, interval);
        Fixture f(3);
        f.show.setIdleExitSeconds(idleExit);
        if (running)
            f.show.toggle();
        // Auto-scroll takes the scroll pace even over a running show.
        f.show.toggleAutoScroll();
        QCOMPARE(f.show.interval(), Slideshow::ScrollInterval);
        f.show.stopAutoScroll();
        QVERIFY(!f.show.autoScrolling());
        QCOMPARE(f.show.timerActive(), active);
        QCOMPARE(f.show.interval(), interval);
        // Ending auto-scroll neither starts nor stops the show.
        QCOMPARE(f.show.isRunning(), running);
    }

    void autoScrollRestsAtTheBottomOnTheClock()
    {
        Fixture f(2);
        f.top = -30; // the picture's bottom shows: rest, then crawl back up
        f.show.toggleAutoScroll();
        // Set again after auto-scroll starts, so the first tick finds the picture's bottom in view
        // whatever the start did with it.
        f.top = -30;
        f.show.tick(); // at the bottom: starts its rest
        // A tick inside the rest leaves the picture where it is.
        f.show.tick();
        QCOMPARE(f.top, -30);
        // The rest goes by the clock, not by ticks: once 2001 ms have passed, the next tick moves
        // the picture back up.
        f.clock.ticks += 2001;
        f.show.tick();
        QVERIFY(f.top > -30);
    }

    void viewsPauseAndResumeARunningShow()
    {
        Fixture f(3);
        f.show.toggle();
        // A size change pauses a running show. The normal view coming back resumes it at the slide
        // pace, even after a second size change.
        f.show.pictureSizeChanging(1);
        QVERIFY(!f.show.isRunning());
        f.show.pictureSizeChanging(2);
        f.show.normalViewRestored();
        QVERIFY(f.show.isRunning());
        QCOMPARE(f.show.interval(), Slideshow::SlideInterval);

        // A show stopped by hand stays stopped through the same size change and restore: only a
        // paused show is resumed.
        f.show.stop();
        f.show.pictureSizeChanging(1);
        f.show.normalViewRestored();
        QVERIFY(!f.show.isRunning());
    }

    void hidingPausesAndShowingResumes()
    {
        Fixture f(3);
        f.show.toggle();
        // Hiding takes the toggle and then the hidden state before the show pauses, and showing
        // takes both again before it runs.
        f.show.hideToggled(true);
        f.show.hidden();
        QVERIFY(!f.show.isRunning());
        f.show.hideToggled(false);
        f.show.unhidden();
        QVERIFY(f.show.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
