// Where a printed picture lands on the page: its size in hundredths of a millimetre times
// the scale, read as twips.
#include "output/PicturePrinter.h"

#include <QTest>

class TestPrintPlace : public QObject {
    Q_OBJECT
private slots:
    void place_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("twipsPerPixel");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("twips");
        // 96 DPI: 15 twips a pixel; 400 px = 4.1667 in = 10583.3 hundredths of a millimetre.
        QTest::newRow("the key's 0.35") << QSize(400, 300) << 15.0 << 0.35 << QRectF(0, 0, 3704.1667, 2778.125);
        QTest::newRow("scale 1") << QSize(96, 48) << 15.0 << 1.0 << QRectF(0, 0, 2540, 1270);
        QTest::newRow("a denser screen, same inches") << QSize(192, 96) << 7.5 << 1.0 << QRectF(0, 0, 2540, 1270);
        QTest::newRow("an empty picture") << QSize(0, 0) << 15.0 << 0.35 << QRectF(0, 0, 0, 0);
    }
    void place()
    {
        QFETCH(QSize, pixels);
        QFETCH(double, twipsPerPixel);
        QFETCH(double, scale);
        QFETCH(QRectF, twips);
        const QRectF got = PicturePrinter::placeTwips(pixels, twipsPerPixel, twipsPerPixel, 0, 0, scale);
        QCOMPARE(got.topLeft(), twips.topLeft());
        QVERIFY2(qAbs(got.width() - twips.width()) < 0.01 && qAbs(got.height() - twips.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    void aboutSixTenthsOfTheScreenSize()
    {
        // What the user sees: on paper, 0.35 of the size in hundredths of a millimetre, read as
        // twips, comes to 0.35 * 2540 / 1440 of the size on screen.
        const QRectF got = PicturePrinter::placeTwips(QSize(1000, 500), 15, 15, 0, 0, 0.35);
        const double paperInches = got.width() / 1440.0;
        const double screenInches = 1000 / 96.0;
        QVERIFY(qAbs(paperInches / screenInches - 0.617) < 0.001);
    }

    void theOffsetIsInTwips()
    {
        const QRectF got = PicturePrinter::placeTwips(QSize(96, 96), 15, 15, 720, 1440, 1.0);
        QCOMPARE(got.topLeft(), QPointF(720, 1440));
    }
};

QTEST_GUILESS_MAIN(TestPrintPlace)
#include "tst_printplace.moc"
