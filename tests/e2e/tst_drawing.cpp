// The caption label of "txt" seen from outside, and dragging it: the window is moved through
// the window manager and the real pointer, which only an X server has. Strokes and stickers
// are tested on the in-process window (tests/app/tst_windowviews.cpp).
#include "E2e.h"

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
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
