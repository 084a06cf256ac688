// The snapshot error log: five TAB-separated fields a line, appended.
#include "snapshot/SnapshotLog.h"

#include "Fixture.h"

#include <QTemporaryDir>
#include <QTest>

class TestSnapshotLog : public QObject {
    Q_OBJECT
private slots:
    void oneFailureIsOneLineOfFiveFields()
    {
        const QDateTime when(QDate(2026, 3, 3), QTime(9, 30, 15));
        // Tabs, CRs and LFs inside the address and the description become spaces, so the line
        // keeps five fields: "a\tb\r\nc" becomes "a b  c".
        const QString line = SnapshotLog::line(QStringLiteral("TESTBOX"), when,
                                               QStringLiteral("http://127.0.0.1/a\tb\r\nc"), 5,
                                               QStringLiteral("Access denied\n"));
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], QStringLiteral("TESTBOX"));
        // Only checks that the time field contains the minutes.
        QVERIFY(fields[1].contains(QStringLiteral("30")));
        QCOMPARE(fields[2], QStringLiteral("Error"));
        QCOMPARE(fields[3], QStringLiteral("http://127.0.0.1/a b  c"));
        // The error number 5 comes first; the description's trailing newline becomes a space.
        QCOMPARE(fields[4], QStringLiteral("5Access denied "));
    }

    void linesAreAppendedAndAMissingFolderIsIgnored()
    {
        QTemporaryDir dir;
        // Each line is appended followed by CRLF.
        SnapshotLog::append(dir.path(), QStringLiteral("one"));
        SnapshotLog::append(dir.path(), QStringLiteral("two"));
        QCOMPARE(fixture::read(dir.filePath(QStringLiteral("KorvaCM.Log"))), QByteArray("one\r\ntwo\r\n"));
        // Into a missing folder nothing is written, and the folder is not created.
        SnapshotLog::append(dir.filePath(QStringLiteral("missing")), QStringLiteral("three"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(TestSnapshotLog)
#include "tst_snapshotlog.moc"
