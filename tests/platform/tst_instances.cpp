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

    // One kiosk per user: the second start is kept out while the first holds the lock, the
    // file is the user's alone, and it goes with its holder. A file left behind by a kiosk that
    // was killed holds nothing and blocks no one.
    void kioskLockHeldPrivatelyAndRemovedAtTheEnd()
    {
        const QString path = m_dir.filePath(QStringLiteral("a/KorvaZ7W.tmp"));
        {
            KioskLock first;
            QVERIFY(first.take(path, QStringLiteral("USER@BOX")));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("USER@BOX\r\n"));
            QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
            KioskLock second;
            QVERIFY(!second.take(path, QStringLiteral("other")));
            QVERIFY(!second.held());
        }
        QVERIFY(!QFile::exists(path));

        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("GONE@BOX\r\n");
        left.close();
        KioskLock next;
        QVERIFY(next.take(path, QStringLiteral("USER@BOX")));
        QVERIFY(!KioskLock().take(m_dir.filePath(QStringLiteral("no/such/folder/KorvaZ7W.tmp")), QString()));
    }
};

QTEST_GUILESS_MAIN(TestInstances)
#include "tst_instances.moc"
