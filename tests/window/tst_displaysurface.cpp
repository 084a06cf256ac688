// The display surface on offscreen widgets: the fixed size of "wh=" and Shift+arrows, panning
// only a picture larger than the window, the views telling the slideshow what happened, and
// hiding to a logo and back.
#include "SurfaceFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Drives a DisplaySurface through SurfaceFixture and checks the window's size and position and the
// signals that follow. picture() gives a solid red image, so only its size matters. Most tests set
// a picture and call fitWindow() before reading the window's size. The tests cover a fixed size
// set directly or by nudges and kept for later pictures, and pan mode that only takes when the
// window is smaller than the picture. They also cover the three-step view cycle and its signals,
// WindowBehaviours hiding to a logo and back, and a double click that ends auto-scroll before it
// reaches the recorded calls.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}
} // namespace

class TestDisplaySurface : public QObject {
    Q_OBJECT
private slots:
    void fitFollowsThePictureOrTheFixedSize_data()
    {
        // With a 300 x 200 picture: an empty QSize means no fixed size, so the window takes the
        // picture's size. 120 x 90 wins over the picture. A fixed size with one side 0 counts as
        // none, so the window falls back to 300 x 200.
        QTest::addColumn<QSize>("fixed");
        QTest::addColumn<QSize>("window");
        QTest::newRow("the picture's size") << QSize() << QSize(300, 200);
        QTest::newRow("a fixed size") << QSize(120, 90) << QSize(120, 90);
        QTest::newRow("half a fixed size is none") << QSize(120, 0) << QSize(300, 200);
    }
    void fitFollowsThePictureOrTheFixedSize()
    {
        QFETCH(QSize, fixed);
        QFETCH(QSize, window);
        SurfaceFixture f;
        // The empty QSize of the first row passes -1, -1 as width and height.
        f.surface.setFixedSizePx(fixed.width(), fixed.height());
        f.surface.setPicture(picture(300, 200));
        f.surface.fitWindow();
        QCOMPARE(f.window.size(), window);
    }

    // Shift+arrows keep the window a pixel larger or smaller from then on. Shift+Up widens as
    // Shift+Right does and keeps the height a pixel lower: users rely on that.
    void nudgingKeepsTheNewSize_data()
    {
        QTest::addColumn<QList<int>>("nudge"); // dw, dh, keepWider, keepTaller
        QTest::addColumn<QSize>("window");
        // In every row the window's change follows the last two numbers, keepWider for width and
        // keepTaller for height. Shift+Down passes dh -1 yet grows to 201, and Shift+Up passes dw
        // 1 yet keeps the width at 300.
        QTest::newRow("Shift+Right") << QList<int>{1, 0, 1, 0} << QSize(301, 200);
        QTest::newRow("Shift+Left") << QList<int>{-1, 0, -1, 0} << QSize(299, 200);
        QTest::newRow("Shift+Down") << QList<int>{0, -1, 0, 1} << QSize(300, 201);
        QTest::newRow("Shift+Up") << QList<int>{1, 0, 0, -1} << QSize(300, 199);
    }
    void nudgingKeepsTheNewSize()
    {
        QFETCH(QList<int>, nudge);
        QFETCH(QSize, window);
        SurfaceFixture f;
        f.surface.setPicture(picture(300, 200));
        f.surface.fitWindow();
        f.surface.nudgeFixedSize(nudge[0], nudge[1], nudge[2], nudge[3]);
        QCOMPARE(f.window.size(), window);
        // The next picture keeps the size.
        f.surface.setPicture(picture(50, 40));
        // Fitted without a fixed size, a 50 x 40 picture would give a 50 x 40 window, so an
        // unchanged size shows that the nudge was kept.
        f.surface.fitWindow();
        QCOMPARE(f.window.size(), window);
    }

    void panningNeedsAPictureLargerThanTheWindow()
    {
        SurfaceFixture f;
        f.surface.setPicture(picture(300, 200));
        f.surface.fitWindow();
        // With no fixed size the window equals the 300 x 200 picture, so there is nothing to pan
        // and pan mode stays off.
        f.surface.enterPanMode();
        QVERIFY(!f.surface.panMode());
        // A 100 x 100 window is smaller than the picture on both sides, so the next enterPanMode()
        // takes.
        f.surface.setFixedSizePx(100, 100);
        f.surface.fitWindow();
        f.surface.enterPanMode();
        QVERIFY(f.surface.panMode());
        QCOMPARE(f.surface.mouseMode(), int(DisplaySurface::Pan));
        // Pan is its own mouse mode, and entering it leaves handMode() false.
        QVERIFY(!f.surface.handMode());
    }

    void viewsAnnounceLeavingAndComingBack()
    {
        SurfaceFixture f;
        f.surface.setPicture(picture(300, 200));
        f.surface.fitWindow();
        QSignalSpy leaving(&f.surface, &DisplaySurface::pictureSizeChanging);
        QSignalSpy back(&f.surface, &DisplaySurface::normalViewRestored);
        // Three toggles go Normal, Thumbnail, logo, Normal. Each toggle emits pictureSizeChanging,
        // three in all, and the first carries 1. normalViewRestored fires only on the return to
        // Normal.
        f.surface.togglePictureSize(0); // thumbnail
        QCOMPARE(f.surface.view(), int(DisplaySurface::Thumbnail));
        f.surface.togglePictureSize(0); // logo
        f.surface.togglePictureSize(0); // normal
        QCOMPARE(f.surface.view(), int(DisplaySurface::Normal));
        QCOMPARE(leaving.size(), 3);
        QCOMPARE(leaving.at(0).at(0).toInt(), 1);
        QCOMPARE(back.size(), 1);
        QCOMPARE(f.window.size(), QSize(300, 200));
    }

    void hidingTwiceRestoresTheWindow()
    {
        SurfaceFixture f;
        f.surface.setPicture(picture(300, 200));
        f.surface.fitWindow();
        // The window is moved after the fit so the restore check covers position as well as size.
        f.window.move(40, 30);
        QSignalSpy hidden(&f.behaviours, &WindowBehaviours::hidden);
        QSignalSpy unhidden(&f.behaviours, &WindowBehaviours::unhidden);
        f.behaviours.toggleHide();
        QVERIFY(f.behaviours.hiddenToLogo());
        QCOMPARE(hidden.size(), 1);
        // Hidden to a logo, the window is narrower than the picture.
        QVERIFY(f.window.width() < 300);
        f.behaviours.toggleHide();
        QCOMPARE(unhidden.size(), 1);
        QCOMPARE(f.window.size(), QSize(300, 200));
        QCOMPARE(f.window.pos(), QPoint(40, 30));
    }

    void doubleClickEndsAutoScrollBeforeAnythingElse()
    {
        SurfaceFixture f;
        f.facts.actionWord = QStringLiteral("notify");
        f.surface.setHandMode(true);
        f.autoScrolling = true;
        // With auto-scroll on, the first double click only ends it and records no call. The second
        // double click then runs the action word and turns the slide off, in that order.
        f.surface.doubleClick();
        QVERIFY(f.calls.isEmpty());
        f.surface.doubleClick();
        QCOMPARE(f.calls, (QStringList{"action notify", "slide off"}));
    }
};

QTEST_MAIN(TestDisplaySurface)
#include "tst_displaysurface.moc"
