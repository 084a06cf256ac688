// The hold on the screen saver: one inhibit per hold, one release, released when the hold
// goes, and a desktop without the service warned about once.
#include "platform/ScreenSaver.h"

#include "Fakes.h"

#include <QTest>

class TestScreenSaver : public QObject {
    Q_OBJECT
private slots:
    void holdIsTakenAndReleasedOnce()
    {
        FakeScreenSaver saver;
        {
            ScreenSaverHold hold(saver, QStringLiteral("App"));
            hold.setHeld(true, QStringLiteral("Show"));
            hold.setHeld(true, QStringLiteral("Show"));
            QVERIFY(hold.held());
            hold.setHeld(false, QString());
            hold.setHeld(false, QString());
            QVERIFY(!hold.held());
            hold.hold(QStringLiteral("Again"));
        } // the hold goes while held: released
        QCOMPARE(saver.calls, (QStringList{"inhibit App Show", "uninhibit 7", "inhibit App Again", "uninhibit 8"}));
    }

    // Without the service nothing is held and nothing released; the warning comes once for
    // the whole program, however many windows and slideshows try.
    void noServiceWarnsOnce()
    {
        FakeScreenSaver saver;
        saver.available = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("screen saver cannot be held off.*no service")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        ScreenSaverHold first(saver, QStringLiteral("App"));
        ScreenSaverHold second(saver, QStringLiteral("App"));
        first.hold(QStringLiteral("Show"));
        first.release();
        first.hold(QStringLiteral("Show"));
        second.hold(QStringLiteral("Show"));
        QVERIFY(!first.held() && !second.held());
        QVERIFY(!saver.calls.join(u',').contains(QLatin1String("uninhibit")));
        // A service that appears later is used.
        saver.available = true;
        second.hold(QStringLiteral("Show"));
        QVERIFY(second.held());
    }
};

QTEST_GUILESS_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"
