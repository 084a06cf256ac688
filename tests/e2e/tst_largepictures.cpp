// A picture far larger than the screen shows its on-screen part before the rest has
// decoded; whatever the user does meanwhile acts on the whole picture.
#include "E2e.h"

#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace e2e;

namespace {

// 24 megapixels of photo-like noise with colour edges, so a difference in scaling shows.
void writeLargeJpeg(const QString &path)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 3) & 0xff, (y / 5) & 0xff, int(random.bounded(64)) + ((x ^ y) & 0x80));
    }
    QPainter(&image).fillRect(2800, 1800, 400, 400, Qt::red);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    QVERIFY(writer.write(image));
}

// The screen once it has stopped changing.
QImage settledScreen()
{
    QImage last = grabScreen();
    QImage now;
    waitFor([&] {
        now = grabScreen();
        const bool same = samePixels(now, last);
        last = now;
        return same;
    });
    return now;
}

struct ZoomRun {
    QImage screen;
    bool zoomed = false;
    bool waited = false;
};

// Starts the window on the picture, presses Z either at once or after the whole picture
// has arrived, and returns the screen once the zoomed picture shows.
ZoomRun zoomOnce(const Sandbox &box, const QString &path, bool atOnce)
{
    ZoomRun run;
    Program mirror(box, binPath(QStringLiteral("korvacm")), {path});
    const QString window = mirror.window();
    if (window.isEmpty())
        return run;
    if (!atOnce)
        settledScreen();
    key(window, {QStringLiteral("z")});
    // Large pictures shrink by a quarter at the first step.
    run.zoomed = waitFor([&] { return geometry(window).size() == QSize(4500, 3000); });
    // The shrunken picture's paint can lag the resize by a while on a busy machine, and the
    // screen holds still meanwhile: it has come once the red square sits at its shrunken
    // place (the window is centred, 2040,1460 off the screen's corner) and no longer at its
    // full-size one.
    run.zoomed = run.zoomed && waitFor([] {
        const QImage screen = grabScreen();
        return near(screen.pixel(210, 40), Qt::red, 40) && !near(screen.pixel(960, 540), Qt::red, 40);
    });
    run.screen = settledScreen();
    run.waited = mirror.stderrText().contains(QLatin1String("waiting for the whole picture"));
    return run;
}

} // namespace

class TestLargePictures : public QObject {
    Q_OBJECT
private slots:
    void zoomDuringTheBackgroundDecodeMatchesZoomAfterIt()
    {
        if (!haveDisplay())
            QSKIP("no display");
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korva.window.debug=true"));
        const QString path = box.path(QStringLiteral("large.jpg"));
        writeLargeJpeg(path);

        const ZoomRun early = zoomOnce(box, path, true);
        const ZoomRun late = zoomOnce(box, path, false);
        QVERIFY(early.zoomed);
        QVERIFY(late.zoomed);
        QVERIFY2(samePixels(early.screen, late.screen), "the zoom differs when pressed before the picture is whole");
        if (!early.waited)
            qInfo("the whole picture arrived before the early zoom this time");
        // The zoomed picture shows, not a black window.
        QVERIFY(late.screen.pixel(960, 540) != qRgb(0, 0, 0));
    }
};

QTEST_MAIN(TestLargePictures)
#include "tst_largepictures.moc"
