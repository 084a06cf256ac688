// Where a panel opens over the window, and when the window grows to hold it.
#include "window/PanelPlacement.h"

#include <QTest>

// Checks placePanel() on a table of window and panel sizes, comparing the returned position and
// whether the window must take the panel's size. A panel smaller than the window on both sides is
// centred, with the halves rounded down. A panel that is not strictly smaller on either side goes
// to (0, 0) and makes the window grow.
class TestPanelPlacement : public QObject {
    Q_OBJECT
private slots:
    void place_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("grows");
        // (800 - 300) / 2 = 250 and (600 - 170) / 2 = 215. In the next row 501 / 2 and 431 / 2
        // round down to the same point.
        QTest::newRow("large window: centred") << QSize(800, 600) << QSize(300, 170) << QPoint(250, 215) << false;
        QTest::newRow("odd difference rounds down") << QSize(801, 601) << QSize(300, 170) << QPoint(250, 215) << false;
        QTest::newRow("narrower window") << QSize(200, 600) << QSize(300, 170) << QPoint(0, 0) << true;
        QTest::newRow("lower window") << QSize(800, 100) << QSize(300, 170) << QPoint(0, 0) << true;
        QTest::newRow("same width") << QSize(300, 600) << QSize(300, 170) << QPoint(0, 0) << true;
        QTest::newRow("thumbnail") << QSize(100, 100) << QSize(300, 170) << QPoint(0, 0) << true;
    }
    void place()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, panel);
        QFETCH(QPoint, position);
        QFETCH(bool, grows);
        const PanelPlacement p = placePanel(window, panel);
        QCOMPARE(p.position, position);
        QCOMPARE(p.windowTakesPanelSize, grows);
    }
};

QTEST_GUILESS_MAIN(TestPanelPlacement)
#include "tst_panelplacement.moc"
