// Numbers read from the front of a text, and their rounding into 16 bits.
#include "base/Numbers.h"

#include <QTest>

using namespace Numbers;

// leadingNumber reads a number only from the front of the text; roundToInt16 rounds and clamps.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("digits then text") << "12abc" << 12.0;
        QTest::newRow("sign and point") << "-3.5x" << -3.5;
        // Text with no leading number, and empty text, give 0.
        QTest::newRow("nothing") << "abc" << 0.0;
        QTest::newRow("blank") << "" << 0.0;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void roundsIntoSixteenBits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
        QTest::newRow("half down to even") << 2.5 << 2;
        QTest::newRow("half up to even") << 3.5 << 4;
        QTest::newRow("negative half") << -0.5 << 0;
        // Values outside the 16-bit range stop at its ends, 32767 and -32768.
        QTest::newRow("above the range") << 100000.0 << 32767;
        QTest::newRow("below the range") << -100000.0 << -32768;
    }
    void roundsIntoSixteenBits()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        // The result is cast to int so that it has the same type as the "rounded" column.
        QCOMPARE(int(roundToInt16(value)), rounded);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
