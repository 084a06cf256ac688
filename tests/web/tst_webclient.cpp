// The synchronous web calls over the real network stack, against the stand-in site on
// 127.0.0.1: answers, error statuses, refused and stalled servers, size limits and the
// temporary files they use.
#include "Fakes.h"
#include "KorvaSite.h"
#include "base/ProgramModules.h"
#include "web/NetModule.h"
#include "web/NetWebClient.h"
#include "web/Web2Disk.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

namespace {

// An HTTP server that announces no length and sends its body without end, the way a
// hostile or broken server might.
class EndlessServer : public QTcpServer {
public:
    // Each accepted socket is wired to three handlers: request data starts a reply, every flushed
    // write tops the body up again, and a hang-up frees the socket, so the body flows for as long
    // as the client keeps reading.
    EndlessServer()
    {
        // Port 0 lets the system choose a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The request is read and thrown away, and the reply begins with HTTP/1.0 headers
                // that carry no Content-Length, so the client can learn where the body ends only
                // from the connection closing, and this server never closes it.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
                    feed(socket);
                });
                // Each time queued bytes reach the network, feed() runs again, so writing
                // continues without a timer or loop.
                connect(socket, &QTcpSocket::bytesWritten, socket, [socket] { feed(socket); });
                // Sockets from nextPendingConnection() are children of the server; deleteLater
                // frees each one as soon as its client hangs up instead of when the server goes.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/endless.txt").arg(serverPort()); }

private:
    static void feed(QTcpSocket *socket)
    {
        // A chunk is added only while under 64 KiB is queued, so the queue stays below two chunks:
        // with 30000 bytes pending it grows to 95536, and with 70000 pending nothing is added
        // until it drains.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 65536)
            socket->write(QByteArray(65536, 'x'));
    }
};

} // namespace

// The site lives for the whole run and is put back to mode=ok with an empty log before each test,
// while each test gets a fresh temporary folder that system.temp points at, so tempFiles() shows
// what the fetches of that one test left there.
class TestWebClient : public QObject {
    Q_OBJECT

    std::unique_ptr<KorvaSite> site;
    std::unique_ptr<QTemporaryDir> temp;
    FakeSystemInfo system;
    FakeClock clock;

    // Hidden and System are included so that dot files or special files left by a fetch still
    // count as leftovers.
    QStringList tempFiles() const { return QDir(temp->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private slots:
    void initTestCase()
    {
        site = std::make_unique<KorvaSite>();
        QVERIFY(site->running());
    }
    void cleanupTestCase() { site.reset(); }

    void init()
    {
        // Without this, a mode set by an earlier test such as stall or fail would carry over,
        // because the site is not rebuilt between tests.
        QVERIFY(site->setMode(QStringLiteral("mode=ok")));
        site->clearLog();
        temp = std::make_unique<QTemporaryDir>();
        system.temp = temp->path() + u'/';
        site->put(QStringLiteral("utils/gethour.asp"), "15");
        site->put(QStringLiteral("utils/getwall.asp?cc=XX&wid=k"), "wall for XX");
    }
    void cleanup() { temp.reset(); }

    void textOfAFile()
    {
        NetWebClient web(system, clock);
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/utils/gethour.asp"))), QStringLiteral("15"));
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/utils/getwall.asp?cc=XX&wid=k"))), QStringLiteral("wall for XX"));
        // The exact two-entry log shows that each fetchText made one GET with its query intact,
        // with no retry and no extra request.
        QCOMPARE(site->log(), QStringList({QStringLiteral("GET /utils/gethour.asp"),
                                           QStringLiteral("GET /utils/getwall.asp?cc=XX&wid=k")}));
        // Text comes back in memory, so no temporary file may be made for it.
        QCOMPARE(tempFiles(), QStringList());
    }

    void utf8TextSurvives()
    {
        // The body is stored as raw UTF-8 bytes; matching the expected QString shows the text is
        // decoded as UTF-8, because Latin-1 decoding would turn each two-byte letter into two
        // characters.
        site->put(QStringLiteral("t.txt"), "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac");
        NetWebClient web(system, clock);
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/t.txt"))), QStringLiteral(u"Grüße €"));
    }

    void failuresGiveEmptyAndLeaveNoTempFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        // An empty mode keeps the mode=ok set by init(), so the 404 comes only from a path that
        // was never put.
        QTest::newRow("404") << "" << "/missing.txt";
        QTest::newRow("500") << "mode=fail&status=500" << "/utils/gethour.asp";
        QTest::newRow("503 on one path") << "mode=fail&status=503&path=/utils/gethour.asp" << "/utils/gethour.asp";
        // An empty path makes the test use a file: address instead of a site address, so all three
        // calls must refuse a scheme other than http.
        QTest::newRow("not a web address") << "" << "";
    }
    void failuresGiveEmptyAndLeaveNoTempFile()
    {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        if (!mode.isEmpty())
            QVERIFY(site->setMode(mode));
        NetWebClient web(system, clock);
        const QString address = path.isEmpty() ? QStringLiteral("file:///etc/hostname") : site->url(path);
        // All three kinds of fetch report failure the same way, as an empty string, with no
        // partial content.
        QCOMPARE(web.fetchText(address), QString());
        QCOMPARE(web.fetchFile(address), QString());
        QCOMPARE(web.fetchFeed(address), QString());
        QCOMPARE(tempFiles(), QStringList());
    }

    void refusedConnectionFailsQuickly()
    {
        NetWebClient web(system, clock);
        // Nothing listens on this port, so the connection is refused at once instead of going
        // unanswered.
        const QString address = QStringLiteral("http://127.0.0.1:%1/utils/gethour.asp").arg(KorvaSite::unusedPort());
        QElapsedTimer t;
        t.start();
        QCOMPARE(web.fetchText(address), QString());
        // Far below the default time-out: a refusal is not waited out.
        QVERIFY2(t.elapsed() < WebLimits::IdleTimeoutMs / 2, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(tempFiles(), QStringList());
    }

    void stalledServerEndsAtTheTimeOut()
    {
        QVERIFY(site->setMode(QStringLiteral("mode=stall")));
        NetWebClient web(system, clock);
        web.setTimeouts(800, 1200);
        QElapsedTimer t;
        t.start();
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/utils/gethour.asp"))), QString());
        // 5000 ms leaves room above both limits for start-up and scheduling, yet fails if the call
        // waits far longer than the limits it was given.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(tempFiles(), QStringList());
    }

    void timeOutFromTheEnvironment()
    {
        QVERIFY(site->setMode(QStringLiteral("mode=stall")));
        qputenv(WebLimits::TimeoutEnv, "1000");
        NetWebClient web(system, clock);
        // The variable is unset before the fetch, so the 1000 ms limit must have been read when
        // the client was made.
        qunsetenv(WebLimits::TimeoutEnv);
        QElapsedTimer t;
        t.start();
        // fetchFile is used here, so the limit from the environment also holds for file fetches.
        QCOMPARE(web.fetchFile(site->url(QStringLiteral("/utils/gethour.asp"))), QString());
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    void slowButSteadyAnswerArrives()
    {
        // The idle time-out is about silence, not about the whole answer being slow.
        QVERIFY(site->setMode(QStringLiteral("mode=slow&delay=1500")));
        site->put(QStringLiteral("big.txt"), QByteArray(10000, 'x'));
        NetWebClient web(system, clock);
        web.setTimeouts(1000, 5000);
        // The whole 10000-byte body must arrive, with nothing cut, even though the answer is
        // served slowly.
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/big.txt"))).size(), 10000);
    }

    void bodiesOverTheLimitFail()
    {
        // One byte over TextBodyBytes is the smallest body that text and feed fetches must refuse.
        site->put(QStringLiteral("huge.txt"), QByteArray(int(WebLimits::TextBodyBytes) + 1, 'x'));
        NetWebClient web(system, clock);
        QCOMPARE(web.fetchText(site->url(QStringLiteral("/huge.txt"))), QString());
        QCOMPARE(web.fetchFeed(site->url(QStringLiteral("/huge.txt"))), QString());
        QCOMPARE(tempFiles(), QStringList());
        // The same body is within the limit of a file.
        const QString file = web.fetchFile(site->url(QStringLiteral("/huge.txt")));
        QVERIFY(!file.isEmpty());
        // The file keeps every byte of the body, none cut at the text limit.
        QCOMPARE(QFileInfo(file).size(), WebLimits::TextBodyBytes + 1);
    }

    void endlessBodyStopsAtTheLimit()
    {
        EndlessServer server;
        QNetworkAccessManager network;
        WebOptions options = WebOptions::forTexts();
        options.maxBytes = 200000;
        QByteArray body;
        // fetchNow is called directly with a bare QNetworkAccessManager. The server never falls
        // silent, so only the byte limit can stop it: three 65536-byte chunks make 196608 bytes,
        // and the limit of 200000 falls 3392 bytes into the fourth chunk.
        const WebResult result = WebFetch::fetchNow(network, server.url(), options, nullptr, &body);
        QCOMPARE(result.kind, WebResult::TooLarge);
        // The kept body must stop at maxBytes and not run on to the end of a whole chunk.
        QVERIFY(body.size() <= options.maxBytes);
    }

    // A server that breaks in any of the usual ways: every call ends within its time-out or
    // size limit, with nothing handed over and no temporary file left behind.
    void brokenServersEndInTime_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("stalled after the headers") << "mode=headers";
        QTest::newRow("reset in the middle of the body") << "mode=reset";
        QTest::newRow("a body that never ends") << "mode=endless";
        QTest::newRow("2 GB declared") << "mode=huge";
        QTest::newRow("a redirect loop") << "mode=loop";
        QTest::newRow("a redirect to a file address") << "mode=scheme";
    }
    void brokenServersEndInTime()
    {
        QFETCH(QString, mode);
        // The address has a real answer, so any non-empty result could only have come from the
        // broken reply.
        site->put(QStringLiteral("utils/gethour.asp"), QByteArray("12"));
        QVERIFY(site->setMode(mode));
        NetWebClient web(system, clock);
        web.setTimeouts(800, 1200);
        const QString address = site->url(QStringLiteral("/utils/gethour.asp"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(web.fetchText(address), QString());
        QCOMPARE(web.fetchFile(address), QString());
        // kept.jpg lies in the temporary folder, so the empty tempFiles() check below also shows
        // that a failed download creates no file at its target.
        QCOMPARE(web.downloadToFile(address, temp->filePath(QStringLiteral("kept.jpg"))), false);
        // The bound covers three calls made one after another, each held to the short limits set
        // above.
        QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(tempFiles(), QStringList());
    }

    void webFileIsHandedOverAndUniqueWithinOneSecond()
    {
        site->put(QStringLiteral("a.png"), "first");
        site->put(QStringLiteral("b.png"), "second");
        NetWebClient web(system, clock); // the clock stands still: both in the same second
        const QString a = web.fetchFile(site->url(QStringLiteral("/a.png")));
        const QString b = web.fetchFile(site->url(QStringLiteral("/b.png")));
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        // The clock gives the same time for both calls, so the two names cannot differ by time
        // alone.
        QVERIFY(a != b);
        QCOMPARE(QFileInfo(a).path(), QDir(temp->path()).path());
        // Thirty-two lowercase hex digits are the length of an MD5 digest, the same form
        // TempDownload gives its names.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.tmp$")).match(QFileInfo(a).fileName()).hasMatch());
        QFile fa(a), fb(b);
        QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        QCOMPARE(fa.readAll(), QByteArray("first"));
        QCOMPARE(fb.readAll(), QByteArray("second"));
        // Both files stay after the calls return: fetchFile hands the file to its caller and does
        // not remove it.
        QCOMPARE(tempFiles().size(), 2); // nothing else stayed behind
    }

    void feedIsHandedOverAsAFile()
    {
        site->put(QStringLiteral("webfeed/RizoroZuz.asp?id=news"), "http://h/a.jpg\r\nhttp://h/b.jpg\r\n");
        NetWebClient web(system, clock);
        const QString feed = web.fetchFeed(site->url(QStringLiteral("/webfeed/RizoroZuz.asp?id=news")));
        QFile f(feed);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The CRLF line ends reach the file byte for byte, with no change of line endings.
        QCOMPARE(f.readAll(), QByteArray("http://h/a.jpg\r\nhttp://h/b.jpg\r\n"));
    }

    void downloadToDiskReplacesOnlyOnSuccess()
    {
        site->put(QStringLiteral("pic.jpg"), "new picture");
        const QString target = temp->filePath(QStringLiteral("share/kw/pic.jpg"));
        QVERIFY(::makeFolderPath(QFileInfo(target).path()));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        NetWebClient web(system, clock);
        // The first failure is a 404 for a missing file and the second a 500 for a file that
        // exists; in both cases the old content must survive.
        QVERIFY(!web.downloadToFile(site->url(QStringLiteral("/missing.jpg")), target));
        QVERIFY(site->setMode(QStringLiteral("mode=fail&status=500")));
        QVERIFY(!web.downloadToFile(site->url(QStringLiteral("/pic.jpg")), target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old picture"));
        f.close();
        // Only pic.jpg is in the folder, so a failed download leaves no partial or temporary file
        // beside its target.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.jpg")});

        QVERIFY(site->setMode(QStringLiteral("mode=ok")));
        QVERIFY(web.downloadToFile(site->url(QStringLiteral("/pic.jpg")), target));
        // Reopening the same path shows the new content, so the target was replaced under its own
        // name.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new picture"));
        // The call fails when the target's folder does not exist, instead of creating the missing
        // folders.
        QVERIFY(!web.downloadToFile(site->url(QStringLiteral("/pic.jpg")), temp->filePath(QStringLiteral("no/such/folder/x.jpg"))));
    }

    // Every fetch goes through the network module, found beside the program; the program
    // itself never links Qt Network.
    void networkModuleIsFoundBesideTheProgram()
    {
        QVERIFY(QFileInfo::exists(ProgramModules::folder() + QStringLiteral("/libkorvanet.so")));
        QVERIFY(NetModule::api());
        // An unknown entry name in a known module, or a known entry in an unknown module, gives a
        // null entry instead of an error that stops the program.
        QVERIFY(!ProgramModules::entry(NetModule::ModuleName, "noSuchEntry"));
        QVERIFY(!ProgramModules::entry("noSuchModule", NetModule::EntryPoint));
    }

    // Without a network manager from the module (as when it could not be loaded), a fetch
    // fails like any other network failure and fetches nothing.
    void withoutTheModulesManagerAFetchFails()
    {
        QObject notAManager;
        QByteArray body;
        // A plain QObject is passed where fetchNow expects its network manager.
        const WebResult result = WebFetch::fetchNow(notAManager, site->url(QStringLiteral("/utils/gethour.asp")),
                                                    WebOptions::forTexts(), nullptr, &body);
        QCOMPARE(result.kind, WebResult::NetworkError);
        QVERIFY(!result.description.isEmpty());
        QVERIFY(body.isEmpty());
    }

    void makeFolderPath()
    {
        const QString deep = temp->filePath(QStringLiteral("a/b/c"));
        // The call creates all three missing levels a, b and c at once.
        QVERIFY(::makeFolderPath(deep));
        QVERIFY(QFileInfo(deep).isDir());
        QVERIFY(::makeFolderPath(deep)); // already there
        QFile f(temp->filePath(QStringLiteral("plain")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!::makeFolderPath(f.fileName()));                       // a file is no folder
        QVERIFY(!::makeFolderPath(f.fileName() + QStringLiteral("/sub"))); // nor can hold one
        // An empty path is refused rather than taken to mean the current folder.
        QVERIFY(!::makeFolderPath(QString()));
    }
};

// A QCoreApplication without a GUI is enough, because the network signals need only an event loop.
QTEST_GUILESS_MAIN(TestWebClient)
#include "tst_webclient.moc"
