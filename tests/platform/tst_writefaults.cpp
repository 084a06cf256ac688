// Writes that fail: a full disk (a file-size limit stands in for it), a read-only folder, a
// folder that has gone or was replaced by a file, a target that is a folder, and a writer
// killed half-way. Each write reports the failure, leaves the old file exactly as it was,
// and leaves no temporary file behind.
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A file-size limit for as long as the object lives; SIGXFSZ is ignored, as the program
// ignores it, so an over-long write fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("disk full") << "full";
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("folder gone") << "gone";
        QTest::newRow("folder replaced by a file") << "file";
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + QStringLiteral("/settings.conf");
        const QByteArray old("[Korva]\r\nShare=/srv/share\r\n");
        QCOMPARE(AtomicFile::write(target, old), 0);
        const QByteArray fresh(64 * 1024, 'n');

        int err = 0;
        if (fault == QLatin1String("full")) {
            FileSizeLimit limit(4096);
            err = AtomicFile::write(target, fresh);
        } else if (fault == QLatin1String("readonly")) {
            if (geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            err = AtomicFile::write(target, fresh);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (fault == QLatin1String("folder")) {
            target = folder + QStringLiteral("/sub");
            QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
            err = AtomicFile::write(target, fresh);
            QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
        } else {
            QVERIFY(QDir(folder).removeRecursively());
            if (fault == QLatin1String("file"))
                QCOMPARE(AtomicFile::write(folder, "a file where the folder was"), 0);
            err = AtomicFile::write(target, fresh);
        }
        QVERIFY2(err != 0, qPrintable(fault));
        if (fault == QLatin1String("full") || fault == QLatin1String("readonly"))
            QCOMPARE(readAll(target), old);
        // Nothing beside the target: no temporary file survives the failure.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.size() <= 1, qPrintable(left.join(u' ')));
    }

    // A writer killed at any moment leaves the old content or the new, never a mix. The
    // child writes big contents over and over; it is killed at staggered moments.
    void killedWriterLeavesOldOrNew()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("list.txt"));
        const QByteArray first(3 * 1024 * 1024, 'a');
        const QByteArray second(5 * 1024 * 1024, 'b');
        QCOMPARE(AtomicFile::write(target, first), 0);
        for (int round = 0; round < 12; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (;;) {
                    AtomicFile::write(target, second);
                    AtomicFile::write(target, first);
                }
            }
            usleep(useconds_t(2000 + round * 7000));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const QByteArray now = readAll(target);
            QVERIFY2(now == first || now == second, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
