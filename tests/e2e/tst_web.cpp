// Pictures from web addresses pasted from the X clipboard, and the idle exit ending the
// process after a failed download, against the stand-in site on 127.0.0.1. A web address
// on the command line is tested on the in-process window (tests/app/tst_window.cpp).
#include "E2e.h"
#include "KorvaSite.h"

#include <QDir>
#include <QTest>

using namespace e2e;

namespace {


// ImageMagick's convert writes a solid WxH picture in the named colour as GIF to stdout. After a
// failure or the 10-second limit, the result is whatever was read, possibly empty.
QByteArray gif(QSize size, const QString &colour)
{
    QProcess convert;
    convert.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                              QStringLiteral("xc:") + colour, QStringLiteral("gif:-")});
    convert.waitForFinished(10000);
    return convert.readAllStandardOutput();
}

struct WebStart {
    KorvaSite site;
    Sandbox box;
    // The process is held by pointer, so it starts only in start(), after a test has put its files
    // and mode on the site.
    std::unique_ptr<Program> mirror;
    QString window;

    WebStart()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        // A 1.5-second web time-out keeps the stalled-server test short.
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("1500"));
        // The locale is known, so start-up asks the site for nothing but what a test names.
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
    }
    void start(const QStringList &args)
    {
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), args);
        window = mirror->window();
    }
    // Only the size and the centre pixel are checked, within near's tolerance, e.g. (80, 50) for a
    // 160 x 100 picture.
    bool shows(QSize size, QColor colour) const
    {
        return waitFor([&] {
            const QImage shot = grab(window);
            return shot.size() == size && near(shot.pixel(size.width() / 2, size.height() / 2), colour);
        });
    }
    QStringList tempFiles() const
    {
        // Only *.tmp names in the sandbox's temp folder are counted.
        return QDir(box.tempDir()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    }
};

void paste(const QString &window, const QString &text)
{
    // The clipboard is set before the key press, so Ctrl+V pastes this text as an address.
    setClipboard(text);
    key(window, {QStringLiteral("ctrl+v")});
}

} // namespace

class TestWeb : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }
    void cleanup()
    {
        // After each test the clipboard is released, but only when a display exists.
        if (haveDisplay())
            stopClipboard();
    }

    void secondJpegStartedFirstWins()
    {
        WebStart w;
        w.site.put(QStringLiteral("slow.jpg"), encoded(solid({200, 120}, Qt::red), "JPG"));
        w.site.put(QStringLiteral("fast.jpg"), encoded(solid({160, 100}, Qt::blue), "JPG"));
        w.site.put(QStringLiteral("start.png"), encoded(solid({100, 100}, Qt::green), "PNG"));
        // slow.jpg is sent with a 1500 ms delay, so fast.jpg is pasted while slow.jpg is still
        // loading.
        w.site.setMode(QStringLiteral("mode=slow&delay=1500&path=/slow.jpg"));
        w.start({w.site.url(QStringLiteral("/start.png"))});
        QVERIFY(w.shows({100, 100}, Qt::green));
        paste(w.window, w.site.url(QStringLiteral("/slow.jpg")));
        QVERIFY(waitFor([&] { return w.site.log().contains(QStringLiteral("GET /slow.jpg")); }));
        paste(w.window, w.site.url(QStringLiteral("/fast.jpg")));
        // The blue 160 x 100 picture is on show, so the address pasted last wins over the one
        // started first.
        QVERIFY(w.shows({160, 100}, Qt::blue));
        // The site saw the slow picture dropped half-way, so it can never arrive; the second
        // is still on show.
        QVERIFY(waitFor([&] { return w.site.log().contains(QStringLiteral("cut GET /slow.jpg")); }));
        const QImage shot = grab(w.window);
        QVERIFY(shot.size() == QSize(160, 100) && near(shot.pixel(80, 50), Qt::blue));
    }

    void pngAndGifComeThroughTheSynchronousRoad()
    {
        WebStart w;
        QImage half(240, 120, QImage::Format_ARGB32);
        half.fill(Qt::transparent);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                half.setPixel(x, y, qRgb(0, 0, 255));
        w.site.put(QStringLiteral("p.png"), encoded(half, "PNG"));
        w.site.put(QStringLiteral("g.gif"), gif({180, 90}, QStringLiteral("green")));
        w.start({w.site.url(QStringLiteral("/p.png"))});
        QVERIFY(waitFor([&] {
            const QImage shot = grab(w.window);
            return shot.size() == QSize(240, 120) && near(shot.pixel(60, 60), Qt::blue) && near(shot.pixel(180, 60), Qt::white);
        }));
        paste(w.window, w.site.url(QStringLiteral("/g.gif")));
        // (0, 128, 0) is the colour checked for the GIF made with ImageMagick's "green".
        QVERIFY(w.shows({180, 90}, QColor(0, 128, 0)));
        // One key press, one download.
        QCOMPARE(w.site.log().count(QStringLiteral("GET /g.gif")), 1);
        // No .tmp files are left after the GIF download.
        QCOMPARE(w.tempFiles(), QStringList());
    }

    void failedDownloadsKeepThePictureAndLetTheTimerGoOn_data()
    {
        QTest::addColumn<QString>("address");
        // SITE is a placeholder, replaced in the test because the site's base is known only once
        // WebStart is built.
        QTest::newRow("404") << "SITE/missing.jpg";
        // A port with nothing listening makes the connection fail at once.
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(KorvaSite::unusedPort());
        QTest::newRow("404 on the synchronous road") << "SITE/missing.gif";
    }
    void failedDownloadsKeepThePictureAndLetTheTimerGoOn()
    {
        QFETCH(QString, address);
        WebStart w;
        address.replace(QLatin1String("SITE"), w.site.base());
        w.site.put(QStringLiteral("start.png"), encoded(solid({130, 90}, Qt::green), "PNG"));
        // With a two-second idle exit, the window closes by itself once its picture is ready.
        w.start({QStringLiteral("t-2"), w.site.url(QStringLiteral("/start.png"))});
        QVERIFY(w.shows({130, 90}, Qt::green));
        paste(w.window, address);
        // Any log entry shows the start picture was fetched; the pasted address itself may never
        // reach the site, as in the refused row.
        QVERIFY(waitFor([&] { return w.site.log().size() >= 1; }));
        QVERIFY(w.shows({130, 90}, Qt::green));
        // The window closes by its t-2 idle time after the failed paste, so a failure leaves the
        // idle timer running.
        QVERIFY(w.mirror->waitForExit(15000));
    }

    void failedFirstDownloadStillReleasesTheWindow()
    {
        WebStart w;
        // The only address is missing, so the window gets no picture. It must still open and close
        // by idle time.
        w.start({QStringLiteral("t-2"), w.site.url(QStringLiteral("/nothing-here.jpg"))});
        QVERIFY(!w.window.isEmpty());
        QVERIFY(w.mirror->waitForExit(15000));
    }

    void stalledServerReturnsWithinTheTimeOut()
    {
        WebStart w;
        w.site.put(QStringLiteral("start.png"), encoded(solid({130, 90}, Qt::green), "PNG"));
        w.site.setMode(QStringLiteral("mode=stall&path=/stall.gif"));
        w.start({w.site.url(QStringLiteral("/start.png"))});
        QVERIFY(w.shows({130, 90}, Qt::green));
        QElapsedTimer t;
        t.start();
        paste(w.window, w.site.url(QStringLiteral("/stall.gif")));
        // The window answers again once the time-out (1.5 s here) has passed.
        key(w.window, {QStringLiteral("z")});
        QVERIFY(waitFor([&] { return geometry(w.window).size() == QSize(163, 113); }, 8000));
        // Under 6 s from the paste shows the 1.5 s time-out ended the stalled request.
        QVERIFY(t.elapsed() < 6000);
        QCOMPARE(w.tempFiles(), QStringList());
    }
};

// A GUI-less main is used because the windows belong to the started program; the test reaches them
// only through the display tools.
QTEST_GUILESS_MAIN(TestWeb)
#include "tst_web.moc"
