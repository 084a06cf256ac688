// The "desktop" start target: which part of the screen it copies, and the margin a window
// copy gets.
#include "Fakes.h"
#include "output/DesktopCapture.h"

#include <QTest>

// Runs DesktopCapture::capture against FakeScreenCapture, which records each request as a string
// in grabs and answers from its monitorAreas and windows. Each test makes its own fake, so nothing
// is shared between tests.
class TestDesktopCapture : public QObject {
    Q_OBJECT
private slots:
    // A zero or missing number copies the area 0,0 960x1080 with 4 pixels added each way
    // (964x1084). A number -n copies monitor n with no margin, clamped to the last monitor, so -9
    // gives the one at 960,0. A positive number is a window id and gets the margin, so 200x100
    // becomes 204x104. An invalid size in this table means a null picture.
    void whatIsCopied_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("grabs");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the word alone: the desktop, with the margin") << "desktop" << QStringList{"area 0,0 960x1080"} << QSize(964, 1084);
        QTest::newRow("0 is the desktop") << "desktop 0" << QStringList{"area 0,0 960x1080"} << QSize(964, 1084);
        QTest::newRow("blanks around the number") << "desktop   -2  " << QStringList{"area 960,0 960x1080"} << QSize(960, 1080);
        QTest::newRow("monitor 1") << "desktop -1" << QStringList{"area 0,0 960x1080"} << QSize(960, 1080);
        QTest::newRow("monitor 2") << "desktop -2" << QStringList{"area 960,0 960x1080"} << QSize(960, 1080);
        QTest::newRow("a monitor past the last is the last") << "desktop -9" << QStringList{"area 960,0 960x1080"} << QSize(960, 1080);
        QTest::newRow("a window by its id, with the margin") << "desktop 4194311" << QStringList{"window 4194311"} << QSize(204, 104);
        // The window request is still made and recorded, but an unknown id yields a null picture.
        QTest::newRow("a window that is not there: nothing") << "desktop 77" << QStringList{"window 77"} << QSize();
        // Text that is not a whole 32-bit number makes no request at all.
        QTest::newRow("not a number: nothing at all") << "desktop two" << QStringList{} << QSize();
        QTest::newRow("no blank before the number") << "desktop-2" << QStringList{"area 960,0 960x1080"} << QSize(960, 1080);
        QTest::newRow("a fraction is not a whole number") << "desktop -1.5" << QStringList{} << QSize();
        QTest::newRow("beyond 32 bits") << "desktop 99999999999" << QStringList{} << QSize();
        // -2147483648 grabs nothing, while -2147483647, one above it, is clamped to the last
        // monitor.
        QTest::newRow("the smallest 32-bit number") << "desktop -2147483648" << QStringList{} << QSize();
        QTest::newRow("the largest monitor number") << "desktop -2147483647" << QStringList{"area 960,0 960x1080"} << QSize(960, 1080);
    }
    // Only window 4194311 exists, at 200x100, so the id row gives 204x104 and id 77 gives nothing.
    void whatIsCopied()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, grabs);
        QFETCH(QSize, size);
        FakeScreenCapture screen;
        screen.windows.insert(4194311, QSize(200, 100));
        const QImage picture = DesktopCapture::capture(command, screen);
        QCOMPARE(screen.grabs, grabs);
        if (size.isValid())
            QCOMPARE(picture.size(), size);
        else
            QVERIFY(picture.isNull());
    }

    // The first and last pixels equal the fake's colours at x 960 and x 1919, so the copy is the
    // second monitor's area and not the first.
    void monitorCopyHoldsThatMonitor()
    {
        FakeScreenCapture screen;
        const QImage picture = DesktopCapture::capture(QStringLiteral("desktop -2"), screen);
        QCOMPARE(picture.pixel(0, 0), FakeScreenCapture::colourAt({960, 0}));
        QCOMPARE(picture.pixel(959, 1079), FakeScreenCapture::colourAt({1919, 1079}));
    }

    // A 30x20 window gives a 34x24 picture: the window's own last pixel (29,19) is white, while
    // columns 30 to 33 and rows 20 to 23 are black.
    void windowCopyLeavesABlackMarginRightAndBelow()
    {
        FakeScreenCapture screen;
        screen.windows.insert(5, QSize(30, 20));
        const QImage picture = DesktopCapture::capture(QStringLiteral("desktop 5"), screen);
        QCOMPARE(picture.size(), QSize(34, 24));
        QCOMPARE(picture.pixel(29, 19), qRgb(255, 255, 255));
        for (const QPoint margin : {QPoint(30, 0), QPoint(33, 10), QPoint(0, 20), QPoint(33, 23)})
            QCOMPARE(picture.pixel(margin), qRgb(0, 0, 0));
    }

    // With monitorAreas emptied, even monitor 1 has nothing to clamp to, so the result is null.
    void noMonitorsCopiesNothing()
    {
        FakeScreenCapture screen;
        screen.monitorAreas.clear();
        QVERIFY(DesktopCapture::capture(QStringLiteral("desktop -1"), screen).isNull());
    }
};

QTEST_GUILESS_MAIN(TestDesktopCapture)
#include "tst_desktopcapture.moc"
