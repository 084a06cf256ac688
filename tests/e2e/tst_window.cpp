// The window as only X shows it: translucency through a compositor, monitors, a desktop's
// scale on the real screen, and double-clicks that end the process or start another,
// checked from outside with xdotool, xprop and screenshots. Sizes and views are tested on
// the in-process window (tests/app/tst_windowviews.cpp).
#include "CodedPictures.h"
#include "E2e.h"

#include <QFile>
#include <QPainter>
#include <QTest>
#include <QThread>

using namespace coded;
using namespace e2e;

namespace {

struct Started {
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    Started(const QImage &picture, const QStringList &options = {}, const char *name = "pic.bmp",
            const QList<QPair<const char *, const char *>> &environment = {})
    {
        box.initMain();
        for (const auto &[variable, value] : environment)
            box.env.insert(QLatin1String(variable), QLatin1String(value));
        const QString path = box.path(QLatin1String(name));
        picture.save(path);
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), options + QStringList{path});
        window = mirror->window();
    }
    QRect geometryNow() const { return geometry(window); }
    bool sizeIs(QSize s) const
    {
        return waitFor([&] { return geometry(window).size() == s; }, 5000);
    }
};

QString opacityProperty(const QString &window)
{
    return x({QStringLiteral("xprop"), QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_OPACITY")}).out.trimmed();
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void threeTranslucencyStepsReturnToOpaque()
    {
        Program compositor(Sandbox(), QStringLiteral("xcompmgr"), {});
        Started s(quarters(320, 200), {QStringLiteral("xy=400,300")});
        QVERIFY(s.sizeIs(QSize(320, 200)));
        const QPoint red(400 + 40, 300 + 40);
        auto screenAt = [&] { return grabScreen().pixel(red); };
        QVERIFY(waitFor([&] { return screenAt() == qRgb(255, 0, 0); }));

        const qint64 full = 0xFFFFFFFFll;
        const struct {
            qint64 opacity; // -1: no property
        } steps[] = {{full * 100 / 255}, {full * 50 / 255}, {-1}};
        int previousRed = 255;
        for (const auto &step : steps) {
            key(s.window, {QStringLiteral("t")});
            if (step.opacity < 0) {
                QVERIFY(waitFor([&] { return opacityProperty(s.window).contains(QLatin1String("not found")); }));
                QVERIFY(waitFor([&] { return screenAt() == qRgb(255, 0, 0); }));
            } else {
                QVERIFY(waitFor([&] {
                    return opacityProperty(s.window).endsWith(QString::number(step.opacity))
                        || opacityProperty(s.window).endsWith(QString::number(step.opacity + 1));
                }));
                // Through the compositor (over its grey background) the red shows fainter at every step.
                QVERIFY(waitFor([&] { return qRed(screenAt()) < previousRed - 15; }));
                previousRed = qRed(screenAt());
            }
        }
    }

    void movesToTheSecondMonitor()
    {
        const SplitMonitors monitors;
        setNumLock(true);
        Started s(quarters(200, 100), {QStringLiteral("xy=100,100")});
        QVERIFY(waitFor([&] { return s.geometryNow().topLeft() == QPoint(100, 100); }));
        rawKeys(s.window, {QStringLiteral("alt+KP_2")});
        QVERIFY(waitFor([&] { return s.geometryNow().topLeft() == QPoint(960, 0); }));
        rawKeys(s.window, {QStringLiteral("alt+KP_1")});
        QVERIFY(waitFor([&] { return s.geometryNow().topLeft() == QPoint(0, 0); }));
    }

    void doubleClickStartsTheActionWithoutAShell()
    {
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("q.bmp"));
        quarters(160, 100).save(picture);
        // The action runs to the end of the line, so it comes last.
        const QString made = box.path(QStringLiteral("made by; touch $(echo pwned)"));
        Program mirror(box, binPath(QStringLiteral("korvacm")),
                       {QStringLiteral("xy=100,600"), picture, QStringLiteral("action=touch"), made});
        const QString window = mirror.window();
        QVERIFY(waitFor([&] { return geometry(window).size() == QSize(160, 100); }));
        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("50"),
           QStringLiteral("50"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        QVERIFY(mirror.waitForExit(10000));
        QVERIFY(waitFor([&] { return QFile::exists(made); }, 5000));
        QVERIFY(!QFile::exists(box.path(QStringLiteral("pwned"))));
    }

    // A double-click that ends auto-scroll leaves the window's tick running, so the idle
    // exit still comes.
    void doubleClickEndingAutoScrollKeepsTheIdleExit()
    {
        Started s(rows(200, 500), {QStringLiteral("t-5"), QStringLiteral("xy=100,100"), QStringLiteral("wh=200,200")});
        QVERIFY(s.sizeIs(QSize(200, 200)));
        key(s.window, {QStringLiteral("space")});
        QVERIFY(waitFor([&] { return rowShownAt(grab(s.window), 0) > 0; }, 10000));
        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"), s.window, QStringLiteral("50"),
           QStringLiteral("50"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        // Scrolling has stopped...
        QVERIFY(waitFor([&] {
            const int at = rowShownAt(grab(s.window), 0);
            QThread::msleep(300);
            return rowShownAt(grab(s.window), 0) == at;
        }));
        // ...and five idle seconds later the window slides off and the program ends.
        QVERIFY(s.mirror->waitForExit(20000));
        QCOMPARE(s.mirror->exitCode(), 0);
    }

    // A desktop scaled by 2 (as KDE sets QT_SCALE_FACTOR): the picture shows one pixel to a
    // screen pixel, xy= and wh= count screen pixels, and what is measured in twips (the zoom's
    // choice, the thumbnail) follows the desktop's scale.
    void scaledDesktopShowsPicturePixels()
    {
        const QImage picture = speckled({400, 300}, 11);
        {
            Started s(picture, {QStringLiteral("xy=100,50")}, "speckled.png", {{"QT_SCALE_FACTOR", "2"}});
            QVERIFY2(waitFor([&] { return s.geometryNow() == QRect(100, 50, 400, 300); }),
                     qPrintable(QDebug::toString(s.geometryNow())));
            QVERIFY(waitFor([&] { return samePixels(grabScreen().copy(100, 50, 400, 300), picture); }));
            // 200 units of 15 twips: small, so it grows by a quarter, in units of two pixels.
            key(s.window, {QStringLiteral("z")});
            QVERIFY(s.sizeIs(QSize(500, 376)));
            key(s.window, {QStringLiteral("z"), QStringLiteral("z"), QStringLiteral("z"), QStringLiteral("z")});
            QVERIFY(s.sizeIs(QSize(400, 300)));
            QVERIFY(waitFor([&] { return samePixels(grabScreen().copy(100, 50, 400, 300), picture); }));
            // The thumbnail is 1500 twips, a hundred of the desktop's units.
            key(s.window, {QStringLiteral("m")});
            QVERIFY(s.sizeIs(QSize(200, 200)));
        }
        {
            Started s(picture, {QStringLiteral("xy=100,50"), QStringLiteral("wh=200,100")}, "speckled.png",
                      {{"QT_SCALE_FACTOR", "2"}});
            QVERIFY2(waitFor([&] { return s.geometryNow() == QRect(100, 50, 200, 100); }),
                     qPrintable(QDebug::toString(s.geometryNow())));
            QVERIFY(waitFor([&] { return samePixels(grabScreen().copy(100, 50, 200, 100), picture.copy(0, 0, 200, 100)); }));
        }
    }

    void doubleClickSlidesOffAndEnds()
    {
        Started s(quarters(160, 100), {QStringLiteral("xy=1500,500")});
        QVERIFY(s.sizeIs(QSize(160, 100)));
        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"), s.window, QStringLiteral("50"),
           QStringLiteral("50"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        QVERIFY(s.mirror->waitForExit(10000));
        QCOMPARE(s.mirror->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWindow)
#include "tst_window.moc"
