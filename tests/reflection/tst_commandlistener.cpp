// The command-folder listener: each command once per change of its file, in turn, noticed
// through folder events or, without them, by the poll.
#include "reflection/CommandListener.h"

#include "Fakes.h"
#include "Fixture.h"
#include "config/MeetingPoints.h"
#include "platform/AtomicFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class RecordingTarget final : public CommandTarget {
public:
    QStringList calls;
    std::function<void()> duringKey; // runs inside a key command, as a nested event loop would
    bool panel = false;
    bool panelOpen() const override { return panel; }
    void runKeyword(const QString &keyword) override { calls << "keyword " + keyword; }
    void goToChannel(QString &channel) override
    {
        calls << "channel " + channel;
        channel.clear();
    }
    void setClipboardText(const QString &text) override { calls << "clipboard " + text; }
    void pasteSource(const QString &text) override { calls << "paste " + text; }
    void pressKey(qint16 code, qint16 shift) override
    {
        calls << QStringLiteral("key %1,%2").arg(code).arg(shift);
        if (duringKey)
            duringKey();
    }
};

void setTime(const QString &path, qint64 seconds, long nanoseconds)
{
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

struct Rig {
    QTemporaryDir share;
    FakeSettings settings;
    RecordingTarget target;
    CommandListener listener{settings, target};
    explicit Rig(bool makeFolder = true)
    {
        settings.values[QLatin1String(Setting::Share)] = share.path();
        if (makeFolder)
            QDir().mkpath(share.filePath(QLatin1String(ShareFile::CommandFolder)));
        listener.setComputerName(QStringLiteral("TESTBOX"));
        listener.setMirrorId(QStringLiteral("4242"));
    }
    QString file() const { return share.filePath(QStringLiteral("_ZirediDOR/4242.txt")); }
    void write(const QByteArray &text) const { fixture::write(file(), text); }
    void poll() { listener.processMirrorCommand(QStringLiteral("FILE")); }
};

} // namespace

class TestCommandListener : public QObject {
    Q_OBJECT
private slots:
    void eachCommandIsCarriedOutOnce_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("picture") << QByteArray("/p/a.jpg") << QStringList{"paste /p/a.jpg"};
        QTest::newRow("list position") << QByteArray(".2") << QStringList{"channel .2"};
        QTest::newRow("keyword") << QByteArray("@news") << QStringList{"keyword news"};
        QTest::newRow("keyword of a share folder") << QByteArray("@.beach") << QStringList{"keyword .beach"};
        QTest::newRow("keyword that starts a program") << QByteArray("@?xterm") << QStringList{};
        QTest::newRow("key outside the remote-safe set") << QByteArray("118") << QStringList{};
        QTest::newRow("key with shift bits") << QByteArray("87,2") << QStringList{"key 87,2"};
        QTest::newRow("clipboard") << QByteArray("CLIPBOARD\r\n\r\nhi there") << QStringList{"clipboard hi there"};
        QTest::newRow("own name") << QByteArray("TESTBOX\r\n") << QStringList{};
        QTest::newRow("shell words") << QByteArray("`touch /tmp/owned`") << QStringList{};
    }
    void eachCommandIsCarriedOutOnce()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, calls);
        Rig rig;
        rig.write(text);
        QSignalSpy handled(&rig.listener, &CommandListener::commandHandled);
        QSignalSpy refused(&rig.listener, &CommandListener::commandRefused);
        rig.poll();
        rig.poll();
        QCOMPARE(rig.target.calls, calls);
        // Taken or refused, once.
        QCOMPARE(handled.count() + refused.count(), 1);
    }

    void everyChangeCountsEvenWithinOneSecondOrBackwards()
    {
        Rig rig;
        rig.write("37");
        setTime(rig.file(), 1800000000, 100);
        rig.poll();
        rig.write("39");
        setTime(rig.file(), 1800000000, 200);
        rig.poll();
        // An older file put back is new too.
        rig.write("38");
        setTime(rig.file(), 1700000000, 0);
        rig.poll();
        rig.poll();
        QCOMPARE(rig.target.calls, (QStringList{"key 37,0", "key 39,0", "key 38,0"}));
    }

    void listenWritesTheNameAndExitDeletes()
    {
        Rig rig;
        QVERIFY(!rig.listener.listening());
        rig.listener.toggleListening();
        QVERIFY(rig.listener.listening());
        QCOMPARE(fixture::read(rig.file()), QByteArray("TESTBOX\r\n"));
        rig.poll(); // its own answer: nothing to do
        QVERIFY(rig.target.calls.isEmpty());
        rig.listener.toggleListening();
        QVERIFY(!rig.listener.listening());
        QVERIFY(!QFile::exists(rig.file()));
        // A missing file is no error.
        rig.listener.processMirrorCommand(QStringLiteral("EXIT"));
        rig.listener.processMirrorCommand(QStringLiteral("SOMETHING"));
    }

    void aMissingCommandFolderIsNeverMade()
    {
        Rig rig(false);
        rig.listener.toggleListening();
        rig.poll();
        QVERIFY(!QFileInfo::exists(rig.share.filePath(QLatin1String(ShareFile::CommandFolder))));
        QVERIFY(rig.target.calls.isEmpty());
    }

    // With no share set there is no command file: listening writes nothing, in the root or the
    // current folder, and a poll reads nothing.
    void noShareNoCommandFile()
    {
        Rig rig;
        rig.settings.values[QLatin1String(Setting::Share)] = QString();
        QCOMPARE(rig.listener.commandFilePath(), QString());
        rig.listener.toggleListening();
        QVERIFY(rig.listener.listening());
        rig.poll();
        QVERIFY(!QFileInfo::exists(QStringLiteral("/_ZirediDOR/4242.txt")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("_ZirediDOR/4242.txt")));
        QVERIFY(rig.target.calls.isEmpty());
        rig.listener.toggleListening();
    }

    // A panel holds what the user is typing: no key from a command file reaches it, while
    // other commands still do.
    void anOpenPanelTakesNoRemoteKeys()
    {
        Rig rig;
        rig.target.panel = true;
        QSignalSpy refused(&rig.listener, &CommandListener::commandRefused);
        rig.write("13");
        rig.poll();
        QCOMPARE(refused.count(), 1);
        rig.write(".2");
        setTime(rig.file(), 1800000000, 0);
        rig.poll();
        QCOMPARE(rig.target.calls, QStringList{"channel .2"});
    }

    // A refused file is reported once, not on every poll, and reaches nothing.
    void refusedFilesReachNothing()
    {
        Rig rig;
        rig.write(QByteArray(CommandFile::MaxBytes + 10, '7'));
        QSignalSpy refused(&rig.listener, &CommandListener::commandRefused);
        rig.poll();
        rig.poll();
        QCOMPARE(refused.count(), 1);
        QVERIFY(rig.target.calls.isEmpty());
        // Replaced by a sound command, it is obeyed.
        rig.write("39");
        setTime(rig.file(), 1800000000, 0);
        rig.poll();
        QCOMPARE(rig.target.calls, QStringList{"key 39,0"});
    }

    // A command that lets events in (a dialog, a download) meets the next tick: the same
    // file is not started again, and a new command waits for the running one to end.
    void aCommandArrivingWhileOneRunsWaitsItsTurn()
    {
        Rig rig;
        rig.listener.toggleListening();
        int nested = 0;
        rig.target.duringKey = [&] {
            if (nested++)
                return;
            rig.poll(); // the same file once more: nothing
            rig.write("/p/next.jpg");
            rig.poll(); // a new file while the key still runs: it waits
            QCOMPARE(rig.target.calls.size(), 1);
        };
        rig.write("39");
        QSignalSpy handled(&rig.listener, &CommandListener::commandHandled);
        rig.poll();
        QCOMPARE(handled.count(), 1);
        QTRY_COMPARE(handled.count(), 2);
        QCOMPARE(rig.target.calls, (QStringList{"key 39,0", "paste /p/next.jpg"}));
    }

    // On a local disk the folder's events bring the command without waiting for a poll.
    void folderEventsBringTheCommandWithoutThePoll()
    {
        Rig rig;
        rig.listener.setPollInterval(24 * 3600 * 1000);
        rig.listener.toggleListening();
        QVERIFY(rig.listener.watching());
        QSignalSpy handled(&rig.listener, &CommandListener::commandHandled);
        QVERIFY(handled.wait(5000)); // the LISTEN answer itself
        QCOMPARE(AtomicFile::write(rig.file(), "/p/a.jpg"), 0);
        QVERIFY(handled.wait(5000));
        rig.write("39,1"); // written in place, noticed when closed
        QVERIFY(handled.wait(5000));
        QCOMPARE(rig.target.calls, (QStringList{"paste /p/a.jpg", "key 39,1"}));
    }

    // Without events (network shares) the poll finds it; a folder that appears later is
    // watched from the next poll on.
    void thePollStaysAsTheFallback()
    {
        Rig rig(false);
        rig.listener.setEventsEnabled(false);
        rig.listener.setPollInterval(20);
        rig.listener.toggleListening();
        QVERIFY(!rig.listener.watching());
        QSignalSpy handled(&rig.listener, &CommandListener::commandHandled);
        QDir().mkpath(rig.share.filePath(QLatin1String(ShareFile::CommandFolder)));
        rig.write(".5");
        QVERIFY(handled.wait(5000));
        QCOMPARE(rig.target.calls, QStringList{"channel .5"});

        rig.listener.setEventsEnabled(true);
        QVERIFY(rig.listener.watching());
    }
};

QTEST_GUILESS_MAIN(TestCommandListener)
#include "tst_commandlistener.moc"
