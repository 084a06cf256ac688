// The online update: the updater starts only when both downloads match the digests the
// site publishes beside them, with the argument naming the program file to replace.
#include "FakeWebClient.h"
#include "Fakes.h"
#include "web/OnlineUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Site = QStringLiteral("http://127.0.0.1:9");
const QByteArray ProgramBytes = QByteArrayLiteral("new program");
const QByteArray UpdaterBytes = QByteArrayLiteral("#!/bin/sh\nexit 0\n");

// Builds one line in the sha256sum format: 64 lowercase hex digits, the separator ("  " for text
// mode) and the file name, ending in '\n'.
QString sumLine(const QByteArray &bytes, const QString &name, const char *separator = "  ")
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + QLatin1String(separator)
           + name + u'\n';
}
} // namespace

class TestOnlineUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

    // The temporary folder is passed with a trailing slash; "korvacm" and "/opt/korva" make up the
    // program path and "1.2.3" the running version, as the launch argument in the success test
    // shows.
    OnlineUpdate::Request request() const
    {
        return {Site, temp.path() + u'/', QStringLiteral("korvacm"), QStringLiteral("/opt/korva"),
                QStringLiteral("1.2.3")};
    }
    // The site as it should be: both files with their matching digests.
    static void publishAll(FakeWebClient &web)
    {
        web.answers[Site + QStringLiteral("/download/korvacm_version.txt")] = QStringLiteral("1.3.0\r\n");
        web.files[Site + QStringLiteral("/download/korvacm.exe")] = ProgramBytes;
        web.files[Site + QStringLiteral("/download/Update.exe")] = UpdaterBytes;
        web.answers[Site + QStringLiteral("/download/korvacm.exe.sha256")] = sumLine(ProgramBytes, QStringLiteral("korvacm.exe"));
        web.answers[Site + QStringLiteral("/download/Update.exe.sha256")] = sumLine(UpdaterBytes, QStringLiteral("Update.exe"));
    }
    // Lists whatever a run left in the temporary folder, skipping "." and "..", so a failed run
    // can be shown to leave nothing.
    QStringList leftInTemp() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    // Runs after every test function and data row, removing each folder the run left so the next
    // leftInTemp check sees only its own run.
    void cleanup()
    {
        for (const QString &name : leftInTemp())
            QDir(temp.filePath(name)).removeRecursively();
    }

    // A complete site gives Started and one launch whose program is the downloaded updater, saved
    // as "Lumenfold", with the new program saved as "korvacm" beside it; the argument is the
    // program path to replace, "|", and a line naming the running and published versions.
    void matchingDigestsStartTheUpdaterBesideTheNewProgram()
    {
        FakeWebClient web;
        publishAll(web);
        FakeLauncher launcher;
        QCOMPARE(OnlineUpdate(web, launcher).run(request()), OnlineUpdate::Outcome::Started);

        QCOMPARE(launcher.starts.size(), 1);
        const FakeLauncher::Start &start = launcher.starts.first();
        // The version text passes on as the site sent it, line break and all.
        QCOMPARE(start.arguments,
                 QStringList{QStringLiteral("/opt/korva/korvacm|Korva Dovodi 1.2.3 to latest version 1.3.0\r\n")});
        QCOMPARE(start.style, WindowStyle::NormalFocus);
        const QFileInfo updater(start.program);
        QCOMPARE(updater.fileName(), QStringLiteral("Lumenfold"));
        QVERIFY(updater.isExecutable());
        const QFileInfo program(updater.dir().filePath(QStringLiteral("korvacm")));
        QVERIFY(program.isExecutable());
        // fileDigest returns the raw 32-byte SHA-256, so it is compared with hash() rather than
        // with a hex string.
        QVERIFY(OnlineUpdate::fileDigest(program.filePath())
                == QCryptographicHash::hash(ProgramBytes, QCryptographicHash::Sha256));
        // Only the owner may touch what is about to run.
        QVERIFY(!(QFileInfo(updater.path()).permissions() & (QFile::WriteGroup | QFile::WriteOther)));
    }

    // Each row breaks one address of an otherwise complete site: a non-empty answer replaces what
    // publishAll put there, an empty one leaves the address with no answer at all.
    void anyFaultStartsNothingAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("answer"); // "" takes the address away
        const QString programSum = Site + QStringLiteral("/download/korvacm.exe.sha256");
        const QString updaterSum = Site + QStringLiteral("/download/Update.exe.sha256");
        QTest::newRow("program digest differs") << programSum << sumLine("other bytes", QStringLiteral("korvacm.exe"));
        QTest::newRow("updater digest differs") << updaterSum << sumLine("other bytes", QStringLiteral("Update.exe"));
        QTest::newRow("no program digest") << programSum << QString();
        QTest::newRow("no updater digest") << updaterSum << QString();
        // The updater's digest is right but filed under the program's name, so no line names
        // Update.exe.
        QTest::newRow("digest names another file") << updaterSum << sumLine(UpdaterBytes, QStringLiteral("korvacm.exe"));
        // Dropping the first two characters leaves 62 hex digits, too few for a SHA-256 digest.
        QTest::newRow("digest cut short") << programSum << sumLine(ProgramBytes, QStringLiteral("korvacm.exe")).mid(2);
        QTest::newRow("program download fails") << Site + QStringLiteral("/download/korvacm.exe") << QString();
        QTest::newRow("updater download fails") << Site + QStringLiteral("/download/Update.exe") << QString();
    }
    void anyFaultStartsNothingAndLeavesNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, answer);
        FakeWebClient web;
        publishAll(web);
        // The address is removed from both maps because publishAll put downloads in files and
        // digest texts in answers; only then is the row's answer put back.
        web.files.remove(address);
        web.answers.remove(address);
        if (!answer.isEmpty())
            web.answers[address] = answer;
        FakeLauncher launcher;
        // Each row gives Unavailable, no launch and an empty temporary folder, so whatever was
        // downloaded before the break is removed again.
        QCOMPARE(OnlineUpdate(web, launcher).run(request()), OnlineUpdate::Outcome::Unavailable);
        QVERIFY(launcher.starts.isEmpty());
        QCOMPARE(leftInTemp(), QStringList());
    }

    void anUpdaterThatDoesNotStartIsReported()
    {
        FakeWebClient web;
        publishAll(web);
        FakeLauncher launcher;
        // Here both downloads match their digests and are written; only the launch fails, and the
        // files must still be gone afterwards.
        launcher.succeed = false;
        QCOMPARE(OnlineUpdate(web, launcher).run(request()), OnlineUpdate::Outcome::Unavailable);
        QCOMPARE(leftInTemp(), QStringList());
    }

    void publishedDigestReadsSumLines_data()
    {
        QTest::addColumn<QString>("sums");
        QTest::addColumn<bool>("found");
        // Sixty-four 'a' digits decode to 32 bytes of 0xaa, the value publishedDigest must return
        // for every found row.
        const QString hex = QString(64, u'a');
        QTest::newRow("text mode") << hex + QStringLiteral("  Update.exe\n") << true;
        QTest::newRow("binary mode") << hex + QStringLiteral(" *Update.exe") << true;
        QTest::newRow("CRLF and upper case") << hex.toUpper() + QStringLiteral("  Update.exe\r\n") << true;
        QTest::newRow("among other files") << hex + QStringLiteral("  korvacm.exe\n") + hex + QStringLiteral("  Update.exe\n")
                                           << true;
        // A single blank is neither the text-mode nor the binary-mode separator, so the line is
        // not taken.
        QTest::newRow("one blank only") << hex + QStringLiteral(" Update.exe") << false;
        // The name must match whole; "Update.exe.old" does not name Update.exe.
        QTest::newRow("name is a prefix") << hex + QStringLiteral("  Update.exe.old") << false;
        // The last of the 64 digits is 'g', so the line fails although its length is right.
        QTest::newRow("not hexadecimal") << QString(63, u'a') + QStringLiteral("g  Update.exe") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void publishedDigestReadsSumLines()
    {
        QFETCH(QString, sums);
        QFETCH(bool, found);
        // publishedDigest returns an empty optional when no line matches and otherwise the decoded
        // bytes; upper-case hex decodes to the same 0xaa bytes.
        const auto digest = OnlineUpdate::publishedDigest(sums, QStringLiteral("Update.exe"));
        QCOMPARE(digest.has_value(), found);
        if (found)
            QCOMPARE(*digest, QByteArray(32, char(0xaa)));
    }
};

QTEST_GUILESS_MAIN(TestOnlineUpdate)
#include "tst_onlineupdate.moc"
