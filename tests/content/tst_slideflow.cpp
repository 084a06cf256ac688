// Slide transitions on a fake clock: each direction's path (where the index parks, which
// picture comes in, where both pictures stand mid-way, how long the motion takes, where the
// index ends), a second transition ignored while one runs, and a picture that is not ready
// holding the motion.
#include "content/Navigator.h"
#include "content/SlideFlow.h"
#include "content/Slideshow.h"

#include "Fakes.h"

#include <QTest>

namespace {

struct Fixture : FlowHost, PictureReadiness, ScrollSurface {
    QStringList incoming;
    QList<QPair<QPoint, QPoint>> placed;
    int finishes = 0;
    bool ready = true;
    QSize currentSize{800, 600};
    QSize incomingSize{400, 300};

    FakeLauncher launcher;
    FakeSystemInfo system;
    FakeClock clock;
    FakeSettings settings;
    Navigator nav{launcher, settings, QString()};
    SlideFlow flow{nav, *this, *this, clock};
    Slideshow show{nav, *this, *this, system, clock};

    explicit Fixture(int entries, int current = 0)
    {
        nav.resetList(QStringLiteral("e0"));
        for (int i = 1; i < entries; ++i)
            nav.append(QStringLiteral("e%1").arg(i));
        nav.setCurrentIndex(current);
        nav.setTransition(&flow);
        // A plain step shows without the transition.
        QObject::connect(&nav, &Navigator::currentShown, &nav,
                         [this](const QString &source) { incoming << QStringLiteral("plain ") + source; });
    }

    // Frames 16 ms apart until the motion ends; the number of frames that moved.
    int runToEnd(int limit = 1000)
    {
        int moves = 0;
        flow.frame();
        while (flow.running() && moves < limit) {
            clock.ticks += 16;
            flow.frame();
            ++moves;
        }
        return moves;
    }

    void loadIncoming(const QString &source) override { incoming << source; }
    bool pictureReady() const override { return ready; }
    QSize currentPictureSize() const override { return currentSize; }
    QSize incomingPictureSize() const override { return incomingSize; }
    void placeFlow(QPoint currentShift, QPoint incomingPos) override { placed.append({currentShift, incomingPos}); }
    void finishFlow() override { ++finishes; }
    void centreWindow() override {}
    int pictureTop() const override { return 0; }
    int pictureHeight() const override { return 100; }
    int windowHeight() const override { return 100; }
    void setPictureTop(int) override {}
};

} // namespace

class TestSlideFlow : public QObject {
    Q_OBJECT
private slots:
    // The picture on show is 800 x 600, the incoming one 400 x 300; frames come every 16 ms,
    // so the motion covers 16 pixels a frame: 100 pixels per 100 ms.
    void paths_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("parked");
        QTest::addColumn<QString>("comesIn");
        QTest::addColumn<QPoint>("shiftAt10");    // the picture on show, 160 pixels on
        QTest::addColumn<QPoint>("incomingAt10");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("ends");
        QTest::newRow("forward: the next one from the right, across the old one's width")
            << 0 << 3 << 1 << 1 << "e2" << QPoint(-160, 0) << QPoint(640, 0) << 50 << 2;
        QTest::newRow("forward from the last parks at -1 and ends on the first")
            << 0 << 3 << 2 << -1 << "e0" << QPoint(-160, 0) << QPoint(640, 0) << 50 << 0;
        QTest::newRow("forward in a list of one brings the same entry in")
            << 0 << 1 << 0 << -1 << "e0" << QPoint(-160, 0) << QPoint(640, 0) << 50 << 0;
        QTest::newRow("back: the previous one from the left, across its own width")
            << 1 << 3 << 1 << 1 << "e0" << QPoint(160, 0) << QPoint(-240, 0) << 25 << 0;
        QTest::newRow("back from the first parks past the last and ends on it")
            << 1 << 3 << 0 << 3 << "e2" << QPoint(160, 0) << QPoint(-240, 0) << 25 << 2;
        QTest::newRow("forward from below, across the old one's height")
            << 2 << 3 << 0 << 0 << "e1" << QPoint(0, -160) << QPoint(0, 440) << 38 << 1;
        QTest::newRow("forward from below at the last wraps")
            << 2 << 2 << 1 << -1 << "e0" << QPoint(0, -160) << QPoint(0, 440) << 38 << 0;
        QTest::newRow("back from above, across its own height")
            << 3 << 3 << 2 << 2 << "e1" << QPoint(0, 160) << QPoint(0, -140) << 19 << 1;
        QTest::newRow("back from above at the first wraps")
            << 3 << 3 << 0 << 3 << "e2" << QPoint(0, 160) << QPoint(0, -140) << 19 << 2;
    }
    void paths()
    {
        QFETCH(int, direction);
        QFETCH(int, entries);
        QFETCH(int, current);
        QFETCH(int, parked);
        QFETCH(QString, comesIn);
        QFETCH(QPoint, shiftAt10);
        QFETCH(QPoint, incomingAt10);
        QFETCH(int, moves);
        QFETCH(int, ends);
        Fixture f(entries, current);
        f.flow.slide(SlideTransition::Direction(direction));
        QVERIFY(f.flow.running());
        QCOMPARE(f.nav.currentIndex(), parked);
        QCOMPARE(f.incoming, QStringList{comesIn});

        QCOMPARE(f.runToEnd(), moves);
        QVERIFY(!f.flow.running());
        QCOMPARE(f.finishes, 1);
        QCOMPARE(f.nav.currentIndex(), ends);
        // The first frame places the incoming picture just outside, the tenth is 160 pixels on,
        // and the last puts it at the corner.
        QCOMPARE(f.placed.at(10), qMakePair(shiftAt10, incomingAt10));
        QCOMPARE(f.placed.last().second, QPoint(0, 0));
        const QPoint first = f.placed.first().second;
        QVERIFY(first.x() <= -400 || first.x() >= 800 || first.y() <= -300 || first.y() >= 600);
    }

    void anotherTransitionWaitsForTheRunningOne()
    {
        Fixture f(4, 1);
        f.flow.slide(SlideTransition::FromRight);
        f.flow.slide(SlideTransition::FromLeft);
        f.flow.slide(SlideTransition::FromBelow);
        QCOMPARE(f.incoming, QStringList{"e2"});
        QCOMPARE(f.flow.direction(), SlideTransition::FromRight);
        f.runToEnd();
        QCOMPARE(f.nav.currentIndex(), 2);
        f.flow.slide(SlideTransition::FromRight);
        QCOMPARE(f.incoming, (QStringList{"e2", "e3"}));
    }

    // The keys during a transition: steps are ignored, and Home and End leave the index
    // alone, so the transition still ends on the picture it brought in.
    void keysDuringATransitionKeepTheIndex()
    {
        Fixture f(4, 1);
        f.nav.setSlideHorizontal(true);
        f.nav.showNext();
        f.nav.showFirst();
        f.nav.showLast();
        f.nav.showPrevious();
        QCOMPARE(f.nav.currentIndex(), 1);
        QCOMPARE(f.incoming, QStringList{"e2"});
        f.runToEnd();
        QCOMPARE(f.nav.currentIndex(), 2);
    }

    void aPictureNotReadyHoldsTheMotion()
    {
        Fixture f(3);
        f.ready = false;
        f.flow.slide(SlideTransition::FromRight);
        for (int i = 0; i < 5; ++i) {
            f.clock.ticks += 1000;
            f.flow.frame();
        }
        QVERIFY(f.placed.isEmpty());
        QVERIFY(f.flow.running());
        // A later load makes it ready: the motion starts where it would have, the wait not
        // counted as travel.
        f.ready = true;
        f.incomingSize = QSize(200, 100);
        f.flow.frame();
        f.clock.ticks += 16;
        f.flow.frame();
        QCOMPARE(f.placed, (QList<QPair<QPoint, QPoint>>{{QPoint(0, 0), QPoint(800, 0)}, {QPoint(-16, 0), QPoint(784, 0)}}));
        // The size of a picture that arrived late is the one the motion uses.
        Fixture back(3, 1);
        back.ready = false;
        back.flow.slide(SlideTransition::FromLeft);
        back.flow.frame();
        back.incomingSize = QSize(160, 100);
        back.ready = true;
        QCOMPARE(back.runToEnd(), 10);
    }

    void aStalledFrameMovesOneStepAtMost()
    {
        Fixture f(3);
        f.flow.slide(SlideTransition::FromRight);
        f.flow.frame();
        f.clock.ticks += 700;
        f.flow.frame();
        QCOMPARE(f.placed.last().second, QPoint(700, 0));
        QVERIFY(f.flow.running());
    }

    // The trigger runs as the motion starts, with the index as it stands then.
    void triggerSeesTheParkedIndex()
    {
        Fixture f(3, 2);
        f.nav.setTriggerCommand(QStringLiteral("notify %1"));
        f.flow.slide(SlideTransition::FromRight);
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts.first().arguments, QStringList{"-1"});
        f.runToEnd();
        QCOMPARE(f.launcher.starts.size(), 1);
    }

    // The slideshow's wrap with transitions on runs as a step back to the first entry.
    void slideshowWrapAnimatesBack()
    {
        Fixture f(3, 2);
        f.nav.setSlideHorizontal(true);
        f.show.toggle();
        f.show.tick();
        QCOMPARE(f.flow.direction(), SlideTransition::FromLeft);
        QCOMPARE(f.incoming, QStringList{"e0"});
        f.runToEnd();
        QCOMPARE(f.nav.currentIndex(), 0);
        f.show.tick();
        QCOMPARE(f.flow.direction(), SlideTransition::FromRight);
        QCOMPARE(f.incoming, (QStringList{"e0", "e1"}));
    }
};

QTEST_GUILESS_MAIN(TestSlideFlow)
#include "tst_slideflow.moc"
