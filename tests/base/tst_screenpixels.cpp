// Screen pixels in the window's units on scaled desktops: every pixel shown, none cut off.
#include "base/ScreenPixels.h"

#include <QTest>

// toUnits turns a size or a place in screen pixels into window units for a given device pixel
// ratio.
class TestScreenPixels : public QObject {
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("units");
        QTest::newRow("unscaled") << QSize(400, 300) << 1.0 << QSize(400, 300);
        QTest::newRow("twice") << QSize(400, 300) << 2.0 << QSize(200, 150);
        // 401 / 2 = 200.5 and 301 / 2 = 150.5, both rounded up to 201 and 151, so the last pixel
        // is not cut off.
        QTest::newRow("twice, odd pixels") << QSize(401, 301) << 2.0 << QSize(201, 151);
        // 400 / 1.5 = 266.67 goes up to 267, while 300 / 1.5 is exactly 200.
        QTest::newRow("one and a half") << QSize(400, 300) << 1.5 << QSize(267, 200);
        // An exact quotient is not rounded up: 500 / 1.25 = 400.
        QTest::newRow("one and a quarter, exact") << QSize(500, 250) << 1.25 << QSize(400, 200);
        // With a ratio of 0 the pixels are taken as units, unchanged.
        QTest::newRow("no ratio known") << QSize(400, 300) << 0.0 << QSize(400, 300);
        // 1 / 3 is below one unit but still gives 1, so the pixel stays shown.
        QTest::newRow("one pixel") << QSize(1, 1) << 3.0 << QSize(1, 1);
    }
    void sizes()
    {
        QFETCH(QSize, pixels);
        QFETCH(double, ratio);
        QFETCH(QSize, units);
        QCOMPARE(ScreenPixels::toUnits(pixels, ratio), units);
    }

    void places_data()
    {
        QTest::addColumn<QPointF>("pixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("units");
        QTest::newRow("unscaled") << QPointF(100, 50) << 1.0 << QPoint(100, 50);
        QTest::newRow("twice") << QPointF(100, 50) << 2.0 << QPoint(50, 25);
        // Halves go up: 101 / 2 = 50.5 gives 51, and 51 / 2 = 25.5 gives 26.
        QTest::newRow("twice, odd") << QPointF(101, 51) << 2.0 << QPoint(51, 26);
        // A negative place divides exactly: -1920 / 2 = -960.
        QTest::newRow("left of the primary screen") << QPointF(-1920, 0) << 2.0 << QPoint(-960, 0);
    }
    void places()
    {
        QFETCH(QPointF, pixels);
        QFETCH(double, ratio);
        QFETCH(QPoint, units);
        QCOMPARE(ScreenPixels::toUnits(pixels, ratio), units);
    }
};

QTEST_GUILESS_MAIN(TestScreenPixels)
#include "tst_screenpixels.moc"
