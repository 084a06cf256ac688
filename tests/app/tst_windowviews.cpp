// The window's sizes and views on the in-process window: the fixed size, zoom, thumbnail,
// logo and hide, pan and auto-scroll, and drawing on it with the pen and stickers.
#include "CodedPictures.h"
#include "WindowRig.h"

#include "window/Artwork.h"

using namespace coded;
using namespace e2e;

namespace {

// The rows of one column whose pixel is near the colour.
QList<int> rowsOf(const QImage &shot, int column, QColor colour)
{
    QList<int> found;
    for (int y = 0; y < shot.height(); ++y) {
        const QColor c = shot.pixelColor(column, y);
        if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
            && qAbs(c.blue() - colour.blue()) < 40)
            found << y;
    }
    return found;
}

// Every opaque pixel of the sticker picture is painted at that place.
bool stickerAt(const QImage &shot, QPoint at)
{
    const QImage sticker = Artwork::sticker();
    for (int y = 0; y < sticker.height(); ++y)
        for (int x = 0; x < sticker.width(); ++x) {
            const QRgb p = sticker.pixel(x, y);
            const QPoint on = at + QPoint(x, y);
            if (qAlpha(p) == 255 && (!shot.rect().contains(on) || (shot.pixel(on) & 0xFFFFFF) != (p & 0xFFFFFF)))
                return false;
        }
    return true;
}

bool sizeIs(const WindowRig &rig, QSize size)
{
    return rig.waitFor([&] { return rig.window->size() == size && rig.shot().size() == size; });
}

bool geometryIs(const WindowRig &rig, QRect place)
{
    return rig.waitFor([&] { return rig.window->geometry() == place; });
}

} // namespace

Q_DECLARE_METATYPE(QList<QSize>)

class TestWindowViews : public QObject {
    Q_OBJECT
private slots:
    // wh= fixes the window's size: a larger picture is clipped to its top-left part, a
    // smaller one leaves black margins.
    void fixedSizeClipsOrLeavesBlackMargins()
    {
        {
            WindowRig rig;
            QVERIFY(rig.open({QStringLiteral("wh=200,100"), rig.save(QStringLiteral("big.bmp"), quarters(320, 200))}));
            QVERIFY(sizeIs(rig, {200, 100}));
            QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), quarters(320, 200).copy(0, 0, 200, 100)); }));
        }
        {
            WindowRig rig;
            QVERIFY(rig.open({QStringLiteral("wh=200,100"), rig.save(QStringLiteral("small.bmp"), quarters(100, 60))}));
            QVERIFY(sizeIs(rig, {200, 100}));
            QVERIFY(rig.waitFor([&] {
                const QImage shot = rig.shot();
                return shot.pixel(10, 10) == qRgb(255, 0, 0) && shot.pixel(150, 10) == qRgb(0, 0, 0)
                    && shot.pixel(10, 80) == qRgb(0, 0, 0);
            }));
        }
    }

    // Z: the window's size after each press; the zoomed picture fills the window, and the
    // last step gives back the very pixels of the start.
    void zoomSteps_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QList<QSize>>("steps");
        QTest::newRow("small: four steps up, the fifth back")
            << QSize(64, 40) << QList<QSize>{{80, 50}, {100, 63}, {125, 79}, {156, 99}, {64, 40}};
        QTest::newRow("small: a quarter larger") << QSize(100, 70) << QList<QSize>{{125, 88}};
        // 8000 twips is 533 and a third pixels: a picture this wide shrinks.
        QTest::newRow("large: shrinks") << QSize(540, 200) << QList<QSize>{{405, 150}};
    }
    void zoomSteps()
    {
        QFETCH(QSize, picture);
        QFETCH(QList<QSize>, steps);
        WindowRig rig;
        QVERIFY(rig.open({rig.save(QStringLiteral("q.bmp"), quarters(picture.width(), picture.height()))}));
        QVERIFY(sizeIs(rig, picture));
        QImage first;
        QVERIFY(rig.waitFor([&] { first = rig.shot(); return samePixels(first, quarters(picture.width(), picture.height())); }));
        for (const QSize &size : steps) {
            rig.key(Qt::Key_Z);
            QVERIFY2(sizeIs(rig, size), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            QVERIFY(rig.waitFor([&] { return rig.shot().pixel(size.width() * 7 / 8, size.height() * 7 / 8) == qRgb(255, 255, 0); }));
        }
        if (steps.last() == picture)
            QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), first); }));
    }

    // M: the thumbnail shows the whole picture squeezed, then the logo, then the picture
    // again at its size and place.
    void thumbnailLogoAndBack()
    {
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("xy=300,200"), rig.save(QStringLiteral("q.bmp"), quarters(320, 200))}));
        QVERIFY(geometryIs(rig, QRect(300, 200, 320, 200)));
        rig.key(Qt::Key_M);
        QVERIFY(sizeIs(rig, {100, 100}));
        QVERIFY(rig.waitFor([&] {
            const QImage t = rig.shot();
            return qRed(t.pixel(20, 20)) > 200 && qBlue(t.pixel(20, 80)) > 200;
        }));
        rig.key(Qt::Key_M);
        QVERIFY(sizeIs(rig, {48, 48}));
        rig.key(Qt::Key_M);
        QVERIFY(geometryIs(rig, QRect(300, 200, 320, 200)));
        QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), quarters(320, 200)); }));
    }

    void hideTwiceRestoresSizeAndPlace()
    {
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("xy=250,150"), rig.save(QStringLiteral("q.bmp"), quarters(320, 200))}));
        QVERIFY(geometryIs(rig, QRect(250, 150, 320, 200)));
        rig.key(Qt::Key_H);
        QVERIFY(sizeIs(rig, {48, 48}));
        rig.key(Qt::Key_H);
        QVERIFY(geometryIs(rig, QRect(250, 150, 320, 200)));
        QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), quarters(320, 200)); }));
    }

    // P, then drags: the picture's bottom edge stops at the window's bottom, its top edge one
    // pixel below the window's top.
    void panStopsAtThePicturesEdges()
    {
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("wh=200,100"), rig.save(QStringLiteral("rows.bmp"), rows(200, 300))}));
        QVERIFY(sizeIs(rig, {200, 100}));
        QVERIFY(rig.waitFor([&] { return rowShownAt(rig.shot(), 0) == 0; }));
        rig.key(Qt::Key_P);
        for (int i = 0; i < 3; ++i)
            rig.drag({50, 90}, {50, 10}, Qt::LeftButton, 8);
        QVERIFY(rig.waitFor([&] { return rowShownAt(rig.shot(), 99) == 299; }));
        for (int i = 0; i < 3; ++i)
            rig.drag({50, 10}, {50, 90}, Qt::LeftButton, 8);
        QVERIFY(rig.waitFor([&] {
            const QImage shot = rig.shot();
            return rowShownAt(shot, 0) == -1 && rowShownAt(shot, 1) == 0;
        }));
    }

    // Space: a tall picture crawls down to its bottom and back to its top; Space again stops
    // it where it is.
    void spaceScrollsATallPictureDownAndBack()
    {
        WindowRig rig;
        // The rests at the bottom and the top (two seconds each) go by ten times as fast.
        rig.keepTime(10);
        QVERIFY(rig.open({QStringLiteral("wh=200,200"), rig.save(QStringLiteral("rows.bmp"), rows(200, 500))}));
        QVERIFY(sizeIs(rig, {200, 200}));
        QVERIFY(rig.waitFor([&] { return rowShownAt(rig.shot(), 0) == 0; }));
        // A step each millisecond rather than each five.
        rig.controller().slideshow().setScrollInterval(1);
        rig.key(Qt::Key_Space);
        QVERIFY(rig.waitFor([&] { return rowShownAt(rig.shot(), 199) == 499; }, 15000));
        QVERIFY(rig.waitFor([&] { return rowShownAt(rig.shot(), 0) == 0; }, 15000));
        rig.key(Qt::Key_Space);
        const int stoppedAt = rowShownAt(rig.shot(), 0);
        QVERIFY(!rig.waitFor([&] { return rowShownAt(rig.shot(), 0) != stoppedAt; }, 1000));
    }

    // A stroke shows in the pen's colour and width (Up four times: six pixels, centred on the
    // mouse's line); PgDn takes the next colour for the next stroke and leaves the first.
    void strokesTakeThePensColourAndWidth()
    {
        const QColor grey(128, 128, 128);
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("xy=200,200"), rig.picture(QStringLiteral("grey.bmp"), {240, 200}, grey)}));
        QVERIFY(sizeIs(rig, {240, 200}));
        rig.key(Qt::Key_B); // the pen
        rig.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
        rig.drag({20, 60}, {200, 60});
        const QList<int> red{57, 58, 59, 60, 61, 62};
        QVERIFY(rig.waitFor([&] { return rowsOf(rig.shot(), 110, Qt::red) == red; }));
        rig.key(Qt::Key_PageDown);
        rig.drag({20, 140}, {200, 140});
        const QList<int> blue{137, 138, 139, 140, 141, 142};
        QVERIFY(rig.waitFor([&] { return rowsOf(rig.shot(), 110, Qt::blue) == blue; }));
        const QImage shot = rig.shot();
        QCOMPARE(rowsOf(shot, 110, Qt::red), red);
        QCOMPARE(shot.pixelColor(110, 100), grey);
    }

    // A stroke belongs to the picture: hidden to the logo and back, it is painted again.
    void strokesStayOnThePicture()
    {
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("xy=200,200"), rig.save(QStringLiteral("q.bmp"), quarters(200, 200))}));
        QVERIFY(sizeIs(rig, {200, 200}));
        rig.key(Qt::Key_B);
        rig.drag({20, 150}, {90, 150});
        // A red stroke, two pixels wide, over the blue quarter.
        auto stroked = [&] {
            const QImage shot = rig.shot();
            return shot.size() == QSize(200, 200) && qRed(shot.pixel(50, 150)) > 200 && qBlue(shot.pixel(50, 150)) < 60
                && shot.pixel(50, 170) == qRgb(0, 0, 255);
        };
        QVERIFY(rig.waitFor(stroked));
        rig.key(Qt::Key_H);
        QVERIFY(sizeIs(rig, {48, 48}));
        rig.key(Qt::Key_H);
        QVERIFY(sizeIs(rig, {200, 200}));
        QVERIFY(rig.waitFor(stroked));
    }

    // In draw mode Left and Right still move through the list; the pen keeps its colour.
    void leftAndRightMoveThroughTheListInDrawMode()
    {
        WindowRig rig;
        const QString first = rig.picture(QStringLiteral("first.bmp"), {240, 200}, QColor(128, 128, 128));
        const QString second = rig.picture(QStringLiteral("second.bmp"), {260, 180}, Qt::darkGreen);
        QVERIFY(rig.open({first, second}));
        QVERIFY(sizeIs(rig, {240, 200}));
        rig.key(Qt::Key_B);
        rig.key(Qt::Key_Right);
        QVERIFY(sizeIs(rig, {260, 180}));
        rig.key(Qt::Key_Left);
        QVERIFY(sizeIs(rig, {240, 200}));
        rig.drag({20, 60}, {200, 60});
        QVERIFY(rig.waitFor([&] { return !rowsOf(rig.shot(), 110, Qt::red).isEmpty(); }));
    }

    // X shows the first sticker; it follows a drag (the window stays), F5 adds another at
    // the corner, and X hides and shows them all.
    void stickersFollowTheMouseAndXHidesThem()
    {
        const QColor blue(40, 80, 160);
        WindowRig rig;
        QVERIFY(rig.open({QStringLiteral("xy=100,100"), rig.picture(QStringLiteral("blue.bmp"), {300, 240}, blue)}));
        QVERIFY(sizeIs(rig, {300, 240}));
        QVERIFY(!stickerAt(rig.shot(), QPoint(0, 0)));
        rig.key(Qt::Key_X);
        QVERIFY(rig.waitFor([&] { return stickerAt(rig.shot(), QPoint(0, 0)); }));

        rig.drag({20, 20}, {150, 120});
        const QPoint moved(130, 100);
        QVERIFY(rig.waitFor([&] {
            const QImage shot = rig.shot();
            return stickerAt(shot, moved) && shot.pixelColor(20, 40) == blue;
        }));
        QCOMPARE(rig.window->geometry().topLeft(), QPoint(100, 100));

        rig.key(Qt::Key_F5);
        QVERIFY(rig.waitFor([&] { return stickerAt(rig.shot(), QPoint(0, 0)); }));
        rig.key(Qt::Key_X);
        QVERIFY(rig.waitFor([&] {
            const QImage shot = rig.shot();
            return shot.pixelColor(moved + QPoint(20, 40)) == blue && shot.pixelColor(20, 40) == blue;
        }));
        rig.key(Qt::Key_X);
        QVERIFY(rig.waitFor([&] {
            const QImage shot = rig.shot();
            return stickerAt(shot, moved) && stickerAt(shot, QPoint(0, 0));
        }));
    }
};

QTEST_MAIN(TestWindowViews)
#include "tst_windowviews.moc"
