// The background picture download against the stand-in site: its events, the cancelling
// of a running download by a newer one, failures, saving and decoding.
#include "Fakes.h"
#include "KorvaSite.h"
#include "web/KorvaPix.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

namespace {

// The left half is the given colour and the right half blue. The transformation is written into
// the JPEG for the decoder to apply, so the tests can see which way a picture turned.
QByteArray jpeg(const QColor &colour, int width, int height,
                QImageIOHandler::Transformations transform = QImageIOHandler::TransformationNone)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // The right half blue, so that a turned picture shows which way it turned.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setTransformation(transform);
    writer.write(image);
    return bytes;
}

} // namespace

class TestKorvaPix : public QObject {
    Q_OBJECT

    std::unique_ptr<KorvaSite> site;
    // The two pictures differ in size and colour, so both the byte comparisons and the decoded
    // sizes tell which download arrived.
    QByteArray red = jpeg(Qt::red, 40, 20);
    QByteArray blue = jpeg(Qt::blue, 30, 60);

    // The first argument of the first downloadFailed emission, which for the 404 row is that
    // status.
    static int failureNumber(const QSignalSpy &failed) { return failed.first().at(0).toInt(); }

private slots:
    // One site process serves every test. init sets mode=ok before each test, so a slow, stalled
    // or failing mode set by a previous test does not carry over.
    void initTestCase()
    {
        site = std::make_unique<KorvaSite>();
        QVERIFY(site->running());
        site->put(QStringLiteral("images/red.jpg"), red);
        site->put(QStringLiteral("images/blue.jpg"), blue);
    }
    void cleanupTestCase() { site.reset(); }
    void init() { QVERIFY(site->setMode(QStringLiteral("mode=ok"))); }

    void pictureArrivesWithItsBytes()
    {
        FakeClock clock;
        KorvaPix pix(clock);
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        QSignalSpy progress(&pix, &KorvaPix::downloadProgress);
        QVERIFY(!pix.isBusy());
        // With start at tick 5000 and finish at 5250, duration must read 0 while the download runs
        // and 250 afterwards.
        clock.ticks = 5000;
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        QVERIFY(pix.isBusy());
        QCOMPARE(pix.duration(), 0u);
        clock.ticks = 5250;
        // downloadComplete carries the byte count, and the last progress report must equal it.
        QVERIFY(complete.wait(5000));
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().at(0).toInt(), red.size());
        QCOMPARE(failed.size(), 0);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), red.size());
        QCOMPARE(pix.bytes(), red);
        QVERIFY(!pix.isBusy());
        QCOMPARE(pix.duration(), 250u);
        const QImage image = KorvaPix::decodePicture(pix.bytes());
        QCOMPARE(image.size(), QSize(40, 20));
    }

    void newerDownloadReplacesARunningOne()
    {
        // Only the red path is delayed by 2000 ms, so the blue picture answers at once.
        QVERIFY(site->setMode(QStringLiteral("mode=slow&delay=2000&path=/images/red.jpg")));
        KorvaPix pix;
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        QSignalSpy progress(&pix, &KorvaPix::downloadProgress);
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        // Waiting for progress makes sure the slow answer has begun arriving before the newer
        // download replaces it.
        QVERIFY(progress.wait(5000)); // the slow answer is under way
        pix.startDownload(site->url(QStringLiteral("/images/blue.jpg")));
        QVERIFY(complete.wait(5000));
        QCOMPARE(pix.bytes(), blue);
        // The site saw the slow answer dropped half-way: it can never show up.
        QTRY_VERIFY_WITH_TIMEOUT(site->log().contains(QStringLiteral("cut GET /images/red.jpg")), 5000);
        // Even after the dropped answer, there is exactly one completion and it holds the blue
        // bytes.
        QCOMPARE(complete.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(pix.bytes(), blue);
    }

    void cancelledDownloadRaisesNothing()
    {
        QVERIFY(site->setMode(QStringLiteral("mode=slow&delay=2000")));
        site->clearLog();
        KorvaPix pix;
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        QTRY_VERIFY_WITH_TIMEOUT(site->log().contains(QStringLiteral("GET /images/red.jpg")), 5000);
        // Cancelled only once the site has logged the request, so the log must then record the
        // answer as cut.
        pix.cancelDownload();
        QTRY_VERIFY_WITH_TIMEOUT(site->log().contains(QStringLiteral("cut GET /images/red.jpg")), 5000);
        QCOMPARE(complete.size() + failed.size(), 0);
        // Cancelling leaves isBusy true, and neither signal is raised.
        QVERIFY(pix.isBusy()); // until the next start
    }

    void failures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("number");
        QTest::newRow("404") << "/images/none.jpg" << 404;
        // A port with nothing listening, so the connection is refused. -1 tells failures() not to
        // check the number.
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/a.jpg").arg(KorvaSite::unusedPort()) << -1;
        // A file address is refused as well, with a message but with no status number checked.
        QTest::newRow("not a web address") << "file:///etc/hostname" << -1;
    }
    void failures()
    {
        QFETCH(QString, address);
        QFETCH(int, number);
        if (address.startsWith(u'/'))
            address = site->url(address);
        KorvaPix pix;
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        pix.startDownload(address);
        QVERIFY(failed.wait(5000));
        QCOMPARE(complete.size(), 0);
        if (number >= 0)
            QCOMPARE(failureNumber(failed), number);
        // The second argument, the failure message, must not be empty in any row.
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        QVERIFY(!pix.isBusy());
    }

    void stalledDownloadFailsAtTheTimeOut()
    {
        QVERIFY(site->setMode(QStringLiteral("mode=stall")));
        KorvaPix pix;
        // Short time-outs, so the stalled answer fails well inside the five-second wait.
        pix.setTimeouts(500, 800);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        QVERIFY(failed.wait(5000));
    }

    void emptyAddressDoesNothing()
    {
        KorvaPix pix;
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        // An empty address starts nothing and raises no signal.
        pix.startDownload(QString());
        QVERIFY(!pix.isBusy());
        // A download started after it runs as usual, and nothing came in between.
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        QVERIFY(complete.wait(5000));
        QCOMPARE(complete.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(pix.bytes(), red);
    }

    void saveAsWritesTheBytesOnlyAfterSuccess()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.jpg"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("existing");
        }
        KorvaPix pix;
        QVERIFY(!pix.saveAs(target)); // nothing held yet
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")));
        QVERIFY(complete.wait(5000));
        pix.startDownload(site->url(QStringLiteral("/images/none.jpg")));
        QVERIFY(failed.wait(5000));
        // A failure after a success leaves saveAs refusing, and the existing file keeps its
        // content.
        QVERIFY(!pix.saveAs(target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("existing"));
        f.close();

        pix.startDownload(site->url(QStringLiteral("/images/blue.jpg")));
        QVERIFY(complete.wait(5000));
        // After a new success, saveAs replaces the file with the blue bytes.
        QVERIFY(pix.saveAs(target));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), blue);
    }

    void lastGoodCopyWhenTheNetworkFails()
    {
        KorvaPix pix;
        QSignalSpy complete(&pix, &KorvaPix::downloadComplete);
        QSignalSpy failed(&pix, &KorvaPix::downloadFailed);
        const QString address = site->url(QStringLiteral("/images/blue.jpg"));
        // The second argument allows falling back to the last good copy of that same address.
        pix.startDownload(address, true);
        QVERIFY(complete.wait(5000));
        QVERIFY(site->setMode(QStringLiteral("mode=fail&status=500")));
        pix.startDownload(site->url(QStringLiteral("/images/red.jpg")), true);
        QVERIFY(failed.wait(5000)); // never fetched: no copy to fall back on
        pix.startDownload(address, true);
        // The site now answers 500, yet the blue copy from the first download completes this one.
        QVERIFY(complete.wait(5000));
        QCOMPARE(pix.bytes(), blue);
        // Forcing an update never takes the copy.
        pix.startDownload(address);
        // Without the flag the 500 is reported, and completions stay at two.
        QVERIFY(failed.wait(5000));
        QCOMPARE(complete.size(), 2);
    }

    void loadImageTurnsByExifOrientation_data()
    {
        QTest::addColumn<int>("transform");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("redTopLeft");
        // Rotate90 turns 40x20 into 20x40 and brings the red left half to the top. Rotate270 and
        // 180 bring blue to the top left.
        QTest::newRow("upright") << int(QImageIOHandler::TransformationNone) << QSize(40, 20) << true;
        QTest::newRow("rotated 90") << int(QImageIOHandler::TransformationRotate90) << QSize(20, 40) << true;
        QTest::newRow("rotated 270") << int(QImageIOHandler::TransformationRotate270) << QSize(20, 40) << false;
        QTest::newRow("rotated 180") << int(QImageIOHandler::TransformationRotate180) << QSize(40, 20) << false;
    }
    void loadImageTurnsByExifOrientation()
    {
        QFETCH(int, transform);
        QFETCH(QSize, size);
        QFETCH(bool, redTopLeft);
        const QImage image = KorvaPix::decodePicture(jpeg(Qt::red, 40, 20, QImageIOHandler::Transformations(transform)));
        QCOMPARE(image.size(), size);
        // Sampled two pixels in from the edge, where JPEG keeps the colours distinct.
        const QRgb topLeft = image.pixel(2, 2);
        QCOMPARE(qRed(topLeft) > qBlue(topLeft), redTopLeft);
    }

    void loadImageOfNoPicture()
    {
        QVERIFY(KorvaPix::decodePicture(QByteArray()).isNull());
        QVERIFY(KorvaPix::decodePicture(QByteArray("not a picture at all")).isNull());
        // Only the first 100 bytes of the red JPEG: decoding must return without crashing and at
        // most 40 wide.
        QVERIFY(KorvaPix::decodePicture(red.left(100)).width() <= 40); // a cut picture: no crash
    }
};

QTEST_GUILESS_MAIN(TestKorvaPix)
#include "tst_korvapix.moc"
