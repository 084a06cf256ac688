// Drawing on the window as the user does it: strokes in the pen's colour and width, the
// colour keys, the caption label of "txt", and stickers dragged, added and hidden with X,
// checked from outside with xdotool and screenshots.
#include "E2e.h"

#include "window/Artwork.h"

#include <QTest>

using namespace e2e;

namespace {

struct Started {
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    // A picture file to show, or (with an empty picture) the given command line alone.
    Started(const QImage &picture, const QStringList &options)
    {
        box.initMain();
        QStringList args = options;
        if (!picture.isNull()) {
            const QString path = box.path(QStringLiteral("pic.bmp"));
            picture.save(path);
            args << path;
        }
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), args);
        window = mirror->window();
    }
};

// Presses the left button at one point of the window, moves to another and lets go.
void dragInWindow(const QString &window, QPoint from, QPoint to)
{
    auto n = [](int v) { return QString::number(v); };
    x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"), window, n(from.x()),
       n(from.y()), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
       QStringLiteral("--window"), window, n((from.x() + to.x()) / 2), n((from.y() + to.y()) / 2),
       QStringLiteral("mousemove"), QStringLiteral("--window"), window, n(to.x()), n(to.y()),
       QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The rows of one column whose pixel is near the colour.
QList<int> rowsOf(const QImage &shot, int column, QColor colour, int fromRow, int toRow)
{
    QList<int> rows;
    for (int y = fromRow; y <= toRow && y < shot.height(); ++y) {
        const QColor c = shot.pixelColor(column, y);
        if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
            && qAbs(c.blue() - colour.blue()) < 40)
            rows << y;
    }
    return rows;
}

// Every opaque pixel of the sticker picture is on the screenshot at that place.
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

int brightPixels(const QImage &shot, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(shot.pixel(x, y)) > 200;
    return count;
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    // A stroke shows in the pen's colour and width; PgDn takes the next colour for the next
    // stroke and leaves the first as it was.
    void strokesTakeThePensColourAndWidth()
    {
        const QColor grey(128, 128, 128);
        Started s(solid(QSize(240, 200), grey), {QStringLiteral("xy=200,200")});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(240, 200); }));
        key(s.window, {QStringLiteral("b")}); // the pen
        key(s.window, {QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")});
        dragInWindow(s.window, QPoint(20, 60), QPoint(200, 60));
        // Six pixels wide, centred on the line the mouse went along.
        const QList<int> red{57, 58, 59, 60, 61, 62};
        QVERIFY(waitFor([&] { return rowsOf(grab(s.window), 110, Qt::red, 0, 199) == red; }));

        key(s.window, {QStringLiteral("Next")});
        dragInWindow(s.window, QPoint(20, 140), QPoint(200, 140));
        const QList<int> blue{137, 138, 139, 140, 141, 142};
        QVERIFY(waitFor([&] { return rowsOf(grab(s.window), 110, Qt::blue, 0, 199) == blue; }));
        const QImage shot = grab(s.window);
        QCOMPARE(rowsOf(shot, 110, Qt::red, 0, 199), red);
        QCOMPARE(shot.pixelColor(110, 100), grey);
    }

    // In draw mode Left and Right still move through the list; the pen keeps its colour.
    void leftAndRightMoveThroughTheListInDrawMode()
    {
        Sandbox box;
        box.initMain();
        const QString first = box.path(QStringLiteral("first.bmp")), second = box.path(QStringLiteral("second.bmp"));
        solid(QSize(240, 200), QColor(128, 128, 128)).save(first);
        solid(QSize(260, 180), Qt::darkGreen).save(second);
        Program mirror(box, binPath(QStringLiteral("korvacm")), {first, second});
        const QString window = mirror.window();
        QVERIFY(waitFor([&] { return geometry(window).size() == QSize(240, 200); }));
        key(window, {QStringLiteral("b")}); // the pen
        key(window, {QStringLiteral("Right")});
        QVERIFY(waitFor([&] { return geometry(window).size() == QSize(260, 180); }));
        key(window, {QStringLiteral("Left")});
        QVERIFY(waitFor([&] { return geometry(window).size() == QSize(240, 200); }));
        dragInWindow(window, QPoint(20, 60), QPoint(200, 60));
        QVERIFY(waitFor([&] { return !rowsOf(grab(window), 110, Qt::red, 0, 199).isEmpty(); }));
    }

    // "txt" and a text: the text over a blank picture with a margin around it, light on the
    // black; dragging the text moves the window, as dragging the picture does.
    void txtShowsTheLabelAndDragsTheWindow()
    {
        Started s(QImage(), {QStringLiteral("xy=100,100"), QStringLiteral("txt"), QStringLiteral("hello")});
        QVERIFY(!s.window.isEmpty());
        // The label sits 500 twips in and 250 down, and the picture is 1000 and 500 twips
        // larger than it.
        const QRect label(33, 17, 0, 0);
        QRect shown;
        // The window may open at its form's size for a moment before it fits the label: wait
        // for the fitted window, whose grab is as large as its geometry.
        QVERIFY(waitFor([&] {
            const QRect g = geometry(s.window);
            if (g.width() <= 67 || g.height() <= 33 || g.width() >= 267)
                return false;
            const QImage shot = grab(s.window);
            shown = QRect(label.topLeft(), QSize(g.width() - 67, g.height() - 33));
            return shot.size() == g.size() && brightPixels(shot, shown) > 20;
        }));
        // Five letters of a fixed-width font: wider than tall, and nothing bright outside.
        QVERIFY(shown.width() > shown.height());
        QVERIFY(shown.width() < 200);
        const QImage shot = grab(s.window);
        QCOMPARE(brightPixels(shot, shot.rect()), brightPixels(shot, shown));

        const QPoint before = geometry(s.window).topLeft();
        QCOMPARE(before, QPoint(100, 100));
        dragInWindow(s.window, shown.center(), shown.center() + QPoint(80, 50));
        QVERIFY(waitFor([&] { return geometry(s.window).topLeft() == before + QPoint(80, 50); }));
    }

    // X shows the first sticker; it follows a drag, F5 adds another at the corner, and X
    // hides and shows them all.
    void stickersFollowTheMouseAndXHidesThem()
    {
        const QColor blue(40, 80, 160);
        Started s(solid(QSize(300, 240), blue), {QStringLiteral("xy=100,100")});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(300, 240); }));
        QVERIFY(!stickerAt(grab(s.window), QPoint(0, 0)));
        key(s.window, {QStringLiteral("x")});
        QVERIFY(waitFor([&] { return stickerAt(grab(s.window), QPoint(0, 0)); }));

        dragInWindow(s.window, QPoint(20, 20), QPoint(150, 120));
        const QPoint moved(130, 100);
        QVERIFY(waitFor([&] {
            const QImage shot = grab(s.window);
            return stickerAt(shot, moved) && shot.pixelColor(20, 40) == blue;
        }));
        // The window stayed where it was: the sticker took the drag.
        QCOMPARE(geometry(s.window).topLeft(), QPoint(100, 100));

        key(s.window, {QStringLiteral("F5")});
        QVERIFY(waitFor([&] { return stickerAt(grab(s.window), QPoint(0, 0)); }));

        key(s.window, {QStringLiteral("x")});
        QVERIFY(waitFor([&] {
            const QImage shot = grab(s.window);
            return shot.pixelColor(moved + QPoint(20, 40)) == blue && shot.pixelColor(20, 40) == blue;
        }));
        key(s.window, {QStringLiteral("x")});
        QVERIFY(waitFor([&] {
            const QImage shot = grab(s.window);
            return stickerAt(shot, moved) && stickerAt(shot, QPoint(0, 0));
        }));
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
