// The digest, address and stamp helpers of web retrieval and the template variables.
#include "Fakes.h"
#include "web/Md5.h"
#include "web/TempDownload.h"
#include "web/VariableHelpers.h"
#include "web/WebAddress.h"

#include <QTest>

// Each helper is tested with fixed inputs: FakeClock supplies a set time and FakeRandom a queue of
// draws.
class TestWebHelpers : public QObject {
    Q_OBJECT
private slots:
    void md5MatchesRfc1321_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // The test suite of RFC 1321, appendix A.5.
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a" << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest" << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumeric")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789" << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("digits") << "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                                << "57edf4a22be3c955ac49da2e2107b67a";
    }
    void md5MatchesRfc1321()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // The free function and the Md5Digest object must give the same lowercase hex; QCOMPARE
        // compares the case exactly.
        QCOMPARE(md5Hex(text), digest);
        QCOMPARE(Md5Digest().hex(text), digest);
    }

    void md5TakesTheLowByteOfEachCharacter()
    {
        // U+0161 and U+0061 share their low byte, so they hash alike; "é" (U+00E9) is the
        // single byte E9, not its two UTF-8 bytes.
        QCOMPARE(md5Hex(QStringLiteral("\u0161bc")), md5Hex(QStringLiteral("abc")));
        // The expected value is Qt's own MD5 of the one byte, so the test does not rely on a
        // written-out digest.
        QCOMPARE(md5Hex(QStringLiteral("\u00e9")),
                 QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xe9"), QCryptographicHash::Md5).toHex()));
    }

    void domain_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("domain");
        QTest::newRow("with path") << "http://www.example.org/a/b.jpg" << "www.example.org";
        QTest::newRow("port kept") << "https://127.0.0.1:8080/x" << "127.0.0.1:8080";
        QTest::newRow("no path") << "http://www.example.org" << "www.example.org";
        QTest::newRow("no scheme") << "www.example.org/a" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only scheme") << "http://" << "";
        QTest::newRow("first :// counts") << "ftp://host/redirect?to=http://other/" << "host";
    }
    void domain()
    {
        QFETCH(QString, address);
        QFETCH(QString, domain);
        QCOMPARE(domainOf(address), domain);
    }

    void jpegRoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("async");
        QTest::newRow("jpg") << "http://h/a.jpg" << true;
        QTest::newRow("JPG in capitals") << "http://h/A.JPG" << true;
        QTest::newRow("png") << "http://h/a.png" << false;
        QTest::newRow("gif") << "http://h/a.gif" << false;
        QTest::newRow("jpeg") << "http://h/a.jpeg" << false;
        QTest::newRow("query after jpg") << "http://h/a.jpg?x=1" << false;
        QTest::newRow("no extension") << "http://h/picture" << false;
        // Only the end of the whole address is checked, so a host ending in ".jpg" also counts,
        // while ".jpeg" or a query after ".jpg" does not.
        QTest::newRow("dot only in host") << "http://www.h.jpg" << true;
    }
    void jpegRoad()
    {
        QFETCH(QString, address);
        QFETCH(bool, async);
        QCOMPARE(fetchedInBackground(address), async);
    }

    void rootPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::newRow("absolute") << "/opt/korva/bin" << "/";
        QTest::newRow("root itself") << "/" << "/";
        QTest::newRow("network with folder") << "//server/share/korva" << "//server/share";
        QTest::newRow("network with trailing slash") << "//server/share/" << "//server/share";
        // A network root needs a separator after the share: "//server/share/" gives
        // "//server/share", but "//server/share" alone gives an empty string.
        QTest::newRow("network without folder") << "//server/share" << "";
        QTest::newRow("server only") << "//server" << "";
        QTest::newRow("relative") << "korva/bin" << "";
        QTest::newRow("empty") << "" << "";
    }
    void rootPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QCOMPARE(::rootPath(path), root);
    }

    void stamps()
    {
        FakeClock clock;
        clock.at = QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7));
        // Every field is padded with zeros to a fixed width, so 9:05:07 becomes 090507 and the
        // stamp always has 15 characters.
        QCOMPARE(timeStamp(clock), QStringLiteral("20260303-090507"));
        QCOMPARE(dayStamp(clock), QStringLiteral("20260303"));
        clock.at = QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59));
        QCOMPARE(timeStamp(clock), QStringLiteral("20311231-235959"));
    }

    void randomBounds_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("digit");
        QTest::newRow("lowest") << 0.0 << 100 << 999 << 100 << 0;
        // Near 1 the single-precision draw rounds up to 1; it must not reach upper + 1.
        QTest::newRow("highest") << 0.9999999999 << 100 << 999 << 999 << 9;
        QTest::newRow("widest highest") << 0.9999999999 << 10000 << 99999 << 99999 << 9;
        // 0.5 over 1 to 6 must give 4, which is 1 plus the whole part of 0.5 times the 6 possible
        // values; in the same way 0.5 over 0 to 1 gives 1.
        QTest::newRow("middle") << 0.5 << 1 << 6 << 4 << 5;
        QTest::newRow("zero to one") << 0.5 << 0 << 1 << 1 << 5;
    }
    void randomBounds()
    {
        QFETCH(double, fraction);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, result);
        QFETCH(int, digit);
        FakeRandom random;
        // Two draws are queued because randomNumber and randomDigit each use one, in that order.
        random.draws << fraction << fraction;
        QCOMPARE(randomNumber(random, lower, upper), result);
        QCOMPARE(randomDigit(random), digit);
    }

    void tempNamesAreUniqueWithinOneSecond()
    {
        QTemporaryDir dir;
        const QDateTime now(QDate(2026, 3, 3), QTime(9, 30, 15));
        const QString first = TempDownload::reserve(dir.path(), QStringLiteral("BOX"), now);
        const QString second = TempDownload::reserve(dir.path(), QStringLiteral("BOX"), now);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // The second call with the same folder, computer and time must notice that the first name
        // is taken and pick another.
        QVERIFY(first != second);
        const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}\\.tmp$"));
        for (const QString &path : {first, second}) {
            QVERIFY2(form.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
            // reserve creates each file empty, so the name is taken on disk before anything is
            // downloaded into it.
            QCOMPARE(QFileInfo(path).size(), 0);
        }
        // The first name is the plain one: the MD5 of the computer, "-" and the time.
        QCOMPARE(QFileInfo(first).fileName(), md5Hex(TempDownload::seedText(QStringLiteral("BOX"), now, 0)) + ".tmp");
        QVERIFY(TempDownload::seedText(QStringLiteral("BOX"), now, 0).startsWith(QStringLiteral("BOX-")));
    }

    void tempNameSkipsAPlantedLink()
    {
        // Someone else's link under the expected name must not be written through.
        QTemporaryDir dir;
        const QDateTime now(QDate(2026, 3, 3), QTime(9, 30, 15));
        const QString expected = dir.filePath(md5Hex(TempDownload::seedText(QStringLiteral("BOX"), now, 0)) + ".tmp");
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(QFile::link(victim, expected)); // dangling: the target does not exist yet
        const QString got = TempDownload::reserve(dir.path(), QStringLiteral("BOX"), now);
        QVERIFY(!got.isEmpty());
        QVERIFY(got != expected);
        // The link's target was not created, so reserve did not write through the link and moved
        // on to another name.
        QVERIFY(!QFileInfo::exists(victim));
    }

    void tempNameInAMissingFolderIsEmpty()
    {
        // A folder that does not exist, or an empty folder path, gives an empty string instead of
        // a name.
        QCOMPARE(TempDownload::reserve(QStringLiteral("/nonexistent/korva"), QStringLiteral("BOX"), QDateTime::currentDateTime()),
                 QString());
        QCOMPARE(TempDownload::reserve(QString(), QStringLiteral("BOX"), QDateTime::currentDateTime()), QString());
    }
};

// The helpers need no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWebHelpers)
#include "tst_webhelpers.moc"
