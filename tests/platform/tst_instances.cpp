// Another instance of the program counts only within the user's session: the same runtime
// folder and X display. Each InstanceLock opens the lock file on its own, which the system
// treats like a separate process.
#include "platform/Instances.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestInstances : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_runtime, m_display;

    void enterSession(const QString &runtime, const QString &display)
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath(runtime)));
        qputenv("DISPLAY", display.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("b")));
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_display = qgetenv("DISPLAY");
    }
    void cleanupTestCase()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("DISPLAY", m_display);
    }
    void cleanup()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("a/korvacm-:1.lock")));
    }

    void laterStartsSeeEveryEarlierOneUntilTheyAllEnd()
    {
        enterSession(QStringLiteral("a"), QStringLiteral(":1"));
        QCOMPARE(InstanceLock::sessionLockFile(), m_dir.filePath(QStringLiteral("a/korvacm-:1.lock")));
        auto first = std::make_unique<InstanceLock>();
        QVERIFY(!first->otherWasRunning());
        auto second = std::make_unique<InstanceLock>();
        QVERIFY(second->otherWasRunning());
        // The first gone, the second still counts.
        first.reset();
        QVERIFY(InstanceLock().otherWasRunning());
        second.reset();
        QVERIFY(!InstanceLock().otherWasRunning());
    }

    void onlyTheSameSessionCounts_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("seen");
        QTest::newRow("same runtime folder and display") << "a" << ":1" << true;
        QTest::newRow("a screen of the same display") << "a" << ":1.0" << true;
        QTest::newRow("another display") << "a" << ":2" << false;
        QTest::newRow("another runtime folder") << "b" << ":1" << false;
    }
    void onlyTheSameSessionCounts()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, display);
        QFETCH(bool, seen);
        enterSession(QStringLiteral("a"), QStringLiteral(":1"));
        InstanceLock running;
        QVERIFY(!running.otherWasRunning());
        enterSession(runtime, display);
        QCOMPARE(InstanceLock().otherWasRunning(), seen);
    }

    void programsStartedMeanwhileDoNotKeepItRunning()
    {
        enterSession(QStringLiteral("a"), QStringLiteral(":1"));
        auto window = std::make_unique<InstanceLock>();
        // A program the window starts, still running after the window has gone.
        QProcess child;
        child.start(QStringLiteral("cat"), QStringList());
        QVERIFY(child.waitForStarted());
        window.reset();
        QVERIFY(!InstanceLock().otherWasRunning());
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished());
    }

    void noUsableLockFileMeansNoOtherInstance()
    {
        const QString missing = m_dir.filePath(QStringLiteral("missing/korvacm.lock"));
        InstanceLock first(missing);
        QVERIFY(!first.otherWasRunning());
        QVERIFY(!InstanceLock(missing).otherWasRunning());
        QVERIFY(!InstanceLock(QString()).otherWasRunning());
    }
};

QTEST_GUILESS_MAIN(TestInstances)
#include "tst_instances.moc"
