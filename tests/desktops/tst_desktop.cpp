// The window under the desktops' own window managers: tests/desktops/session.sh starts one
// session (xfwm4 with its compositor, kwin_x11, mutter on X11, or mutter's headless Wayland
// session with XWayland) and every case here runs in it, checked from outside with xdotool,
// xprop, xwininfo and screenshots of the screen as the window manager shows it.
#include "E2e.h"
#include "StandInService.h"
#include "KorvaSite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

using namespace e2e;

namespace {

QString desktop()
{
    return qEnvironmentVariable("KORVA_DESKTOP");
}

bool waylandSession()
{
    return desktop() == QLatin1String("mutter-wayland");
}

// What the screen shows of the area. XWayland does not show its screen to clients: there
// the window must be where the area is, and its own contents are what the compositor shows.
QImage screenPart(const QString &window, const QRect &area)
{
    if (screenReadable())
        return grabScreen().copy(area);
    return absoluteGeometry(window) == area ? grab(window) : QImage();
}

bool showsOnScreen(const QString &window, const QRect &area, const QImage &picture)
{
    QImage shot;
    if (waitFor([&] { return samePixels(shot = screenPart(window, area), picture); }, 10000))
        return true;
    // What the screen showed instead, for the one who reads the failure.
    const QString dir = qEnvironmentVariable("KORVA_DESKTOP_SHOTS");
    if (!dir.isEmpty()) {
        static int count = 0;
        shot.save(QStringLiteral("%1/%2-shown-%3.png").arg(dir, desktop()).arg(++count));
        picture.save(QStringLiteral("%1/%2-wanted-%3.png").arg(dir, desktop()).arg(count));
    }
    return false;
}

struct Started {
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    Started(const QList<QImage> &pictures, const QStringList &options, bool firstRun = false)
    {
        box.initMain(!firstRun);
        QStringList files;
        for (int i = 0; i < pictures.size(); ++i) {
            files << box.path(QStringLiteral("pic%1.bmp").arg(i));
            pictures[i].save(files.last());
        }
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), options + files);
        if (!firstRun)
            window = mirror->window();
    }
    QRect place() const { return absoluteGeometry(window); }
    bool isAt(const QRect &where, int timeoutMs = 10000) const
    {
        return waitFor([&] { return place() == where; }, timeoutMs);
    }
    bool above() const { return windowState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")); }
};

// A window just mapped may not be managed yet: asked again until the window manager has
// made it the active window.
void activate(const QString &window)
{
    waitFor([&] {
        x({QStringLiteral("xdotool"), QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, 2000);
        return x({QStringLiteral("xdotool"), QStringLiteral("getactivewindow")}).out.trimmed() == window;
    }, 5000);
}

// Keys as a user gives them: the window is activated through the window manager first.
void press(const QString &window, const QStringList &keys)
{
    activate(window);
    x(QStringList{QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys);
}

// Presses at 'from' on the screen, moves to 'to' with the button held, and lets go. On
// mutter's Wayland session the input goes in through the compositor, as a mouse's does:
// XTEST's reaches only the X11 clients, and mutter runs the move.
void drag(QPoint from, QPoint to)
{
    const bool throughMutter = waylandSession();
    QStringList cmd = throughMutter ? QStringList{QStringLiteral("/usr/bin/python3"),
                                                  QStringLiteral(KORVA_SOURCE_DIR "/tests/desktops/mutter_pointer.py")}
                                    : QStringList{QStringLiteral("xdotool")};
    const QString move = throughMutter ? QStringLiteral("move") : QStringLiteral("mousemove");
    const QStringList down = throughMutter ? QStringList{QStringLiteral("down")}
                                           : QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    const QStringList up = throughMutter ? QStringList{QStringLiteral("up")}
                                         : QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    cmd << move << QString::number(from.x()) << QString::number(from.y()) << QStringLiteral("sleep")
        << QStringLiteral("0.2") << down << QStringLiteral("sleep") << QStringLiteral("0.3");
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = from + (to - from) * step / 5;
        cmd << move << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("sleep")
            << QStringLiteral("0.05");
    }
    cmd << QStringLiteral("sleep") << QStringLiteral("0.2") << up;
    if (throughMutter) {
        // The pointer ends where the mouse left it, for the X11 clients too.
        cmd << QStringLiteral("sleep") << QStringLiteral("0.1");
    }
    x(cmd);
}

// The window manager's stacking order, bottom first.
QStringList stacking()
{
    const QString out = x({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}).out;
    QStringList ids;
    for (const QString &hex : out.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids;
}

bool stackedAbove(const QString &upper, const QString &lower)
{
    const QStringList order = stacking();
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

QString opacity(const QString &window)
{
    return x({QStringLiteral("xprop"), QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_OPACITY")}).out.trimmed();
}

QByteArray png(const QImage &image)
{
    return encoded(image, "png");
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (desktop().isEmpty() || !haveDisplay())
            QSKIP("runs inside a desktop session of tests/desktops/session.sh");
    }

    void cleanup()
    {
        // Every case starts with the pointer away from where the windows are placed.
        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("1800"), QStringLiteral("1000")});
    }

    // Placed where asked, without a frame, above others, the size of its picture; still
    // while the pointer moves with no button held; Right after activation shows the next
    // picture at its size; a drag with the button held moves it.
    void placedUnframedAboveAndFollowingItsPictures()
    {
        const QImage first = speckled({300, 200}, 1);
        const QImage second = speckled({200, 150}, 2);
        Started s({first, second}, {QStringLiteral("xy=100,50")});
        QVERIFY(!s.window.isEmpty());
        QVERIFY2(s.isAt({100, 50, 300, 200}), qPrintable(QDebug::toString(s.place())));
        // No frame: the window manager states none, and the screen shows the picture edge to
        // edge where the window is.
        const QString extents = x({QStringLiteral("xprop"), QStringLiteral("-id"), s.window,
                                   QStringLiteral("_NET_FRAME_EXTENTS")}).out;
        QVERIFY2(extents.contains(QLatin1String("not found")) || extents.contains(QLatin1String("= 0, 0, 0, 0")),
                 qPrintable(extents));
        QVERIFY(showsOnScreen(s.window, {100, 50, 300, 200}, first));
        QVERIFY(waitFor([&] { return s.above(); }));

        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("600"),
           QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"), QStringLiteral("900"),
           QStringLiteral("700"), QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"),
           QStringLiteral("250"), QStringLiteral("120"), QStringLiteral("sleep"), QStringLiteral("0.1"),
           QStringLiteral("mousemove"), QStringLiteral("1800"), QStringLiteral("1000")});
        QVERIFY2(!waitFor([&] { return s.place() != QRect(100, 50, 300, 200); }, 800),
                 qPrintable(QDebug::toString(s.place())));

        activate(s.window);
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Right")});
        QVERIFY2(s.isAt({100, 50, 200, 150}), qPrintable(QDebug::toString(s.place())));
        QVERIFY(showsOnScreen(s.window, {100, 50, 200, 150}, second));

        drag({150, 100}, {350, 200});
        QVERIFY2(s.isAt({300, 150, 200, 150}), qPrintable(QDebug::toString(s.place())));
        QVERIFY(showsOnScreen(s.window, {300, 150, 200, 150}, second));
    }

    // O takes the window out of the top-most band and puts it back; a window that is not
    // top-most goes below another once that one is activated.
    void aboveOthersOnlyWhenAsked()
    {
        const QImage red = solid({300, 200}, Qt::red);
        const QImage blue = solid({300, 200}, Qt::blue);
        Started top(QList<QImage>{red}, {QStringLiteral("xy=100,100")});
        QVERIFY(top.isAt({100, 100, 300, 200}));
        Started other(QList<QImage>{blue}, {QStringLiteral("xy=250,200")});
        QVERIFY(other.isAt({250, 200, 300, 200}));
        // Whichever the window manager stacks higher shows where the two overlap, where the
        // screen can be read.
        const QPoint overlap(300, 250);
        auto overlapShows = [&](QColor colour) {
            const Started &upper = colour == QColor(Qt::red) ? top : other;
            const Started &lower = colour == QColor(Qt::red) ? other : top;
            return waitFor([&] { return stackedAbove(upper.window, lower.window); }, 5000)
                && (!screenReadable() || waitFor([&] { return near(grabScreen().pixel(overlap), colour); }, 5000));
        };
        press(other.window, {QStringLiteral("o")});
        QVERIFY(waitFor([&] { return !other.above(); }));

        activate(other.window);
        QVERIFY(top.above());
        QVERIFY(overlapShows(Qt::red));

        press(top.window, {QStringLiteral("o")});
        QVERIFY(waitFor([&] { return !top.above(); }));
        activate(other.window);
        QVERIFY(overlapShows(Qt::blue));

        press(top.window, {QStringLiteral("o")});
        QVERIFY(waitFor([&] { return top.above(); }));
        activate(other.window);
        QVERIFY(overlapShows(Qt::red));
    }

    // Thumbnail, logo and hide keep and give back the window's place; a dragged thumbnail
    // opens where it was dragged to the next time.
    void viewsKeepTheirPlaces()
    {
        const QImage picture = speckled({320, 200}, 3);
        Started s({picture}, {QStringLiteral("xy=300,200")});
        QVERIFY(s.isAt({300, 200, 320, 200}));
        press(s.window, {QStringLiteral("m")});
        QVERIFY(s.isAt({300, 200, 100, 100}));
        drag({350, 250}, {450, 300});
        QVERIFY(s.isAt({400, 250, 100, 100}));
        press(s.window, {QStringLiteral("m")});
        QVERIFY(s.isAt({400, 250, 48, 48}));
        press(s.window, {QStringLiteral("m")});
        QVERIFY(s.isAt({300, 200, 320, 200}));
        QVERIFY(showsOnScreen(s.window, {300, 200, 320, 200}, picture));
        press(s.window, {QStringLiteral("m")});
        QVERIFY(s.isAt({400, 250, 100, 100}));
        press(s.window, {QStringLiteral("m"), QStringLiteral("m")});
        QVERIFY(s.isAt({300, 200, 320, 200}));

        press(s.window, {QStringLiteral("h")});
        QVERIFY(s.isAt({400, 250, 48, 48}));
        press(s.window, {QStringLiteral("h")});
        QVERIFY(s.isAt({300, 200, 320, 200}));
        QVERIFY(showsOnScreen(s.window, {300, 200, 320, 200}, picture));
    }

    void translucentThroughTheCompositor()
    {
        if (!compositorRunning())
            QFAIL(qPrintable(desktop() + QStringLiteral(" runs no compositor here")));
        Started s(QList<QImage>{solid({300, 200}, Qt::red)}, {QStringLiteral("xy=400,300")});
        QVERIFY(s.isAt({400, 300, 300, 200}));
        if (!screenReadable()) {
            // XWayland keeps the compositor's picture to itself: the property the compositor
            // blends by is all there is to see.
            const qint64 full = 0xFFFFFFFFll;
            for (const qint64 alpha : {100, 50}) {
                press(s.window, {QStringLiteral("t")});
                QVERIFY(waitFor([&] {
                    return opacity(s.window).endsWith(QString::number(full * alpha / 255))
                        || opacity(s.window).endsWith(QString::number(full * alpha / 255 + 1));
                }));
            }
            press(s.window, {QStringLiteral("t")});
            QVERIFY(waitFor([&] { return opacity(s.window).contains(QLatin1String("not found")); }));
            return;
        }
        const QPoint inside(450, 350);
        QVERIFY(waitFor([&] { return near(grabScreen().pixel(inside), Qt::red); }));
        int previous = 255;
        for (int step = 0; step < 2; ++step) {
            press(s.window, {QStringLiteral("t")});
            QVERIFY(waitFor([&] { return qRed(grabScreen().pixel(inside)) < previous - 15; }));
            previous = qRed(grabScreen().pixel(inside));
        }
        press(s.window, {QStringLiteral("t")});
        QVERIFY(waitFor([&] { return near(grabScreen().pixel(inside), Qt::red); }));
    }

    // The first run greets with the About box; the window comes where it was asked after it.
    void placedAfterTheFirstRunGreeting()
    {
        const QImage picture = speckled({240, 160}, 4);
        Started s({picture}, {QStringLiteral("xy=100,50")}, true);
        const QString about = s.mirror->window(QStringLiteral("Korva Dovodi 1."));
        QVERIFY(!about.isEmpty());
        activate(about);
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(waitFor([&] { return s.mirror->windows().size() == 1 && title(s.mirror->windows().first()) != title(about); }));
        s.window = s.mirror->window();
        QVERIFY2(s.isAt({100, 50, 240, 160}), qPrintable(QDebug::toString(s.place())));
        QVERIFY(showsOnScreen(s.window, {100, 50, 240, 160}, picture));
        QVERIFY(s.above());
    }

    // A clone is placed as on a bare X server: centred on the screen for its picture.
    void cloneLandsWhereItIsPut()
    {
        const QImage picture = speckled({240, 160}, 5);
        Started s({picture}, {QStringLiteral("xy=100,50")});
        QVERIFY(s.isAt({100, 50, 240, 160}));
        press(s.window, {QStringLiteral("c")});
        QString clone;
        QVERIFY(waitFor([&] {
            for (const QString &w : s.mirror->windows())
                if (w != s.window)
                    clone = w;
            return !clone.isEmpty();
        }));
        const QRect centred((1920 - 240) / 2, (1080 - 160) / 2, 240, 160);
        QVERIFY2(waitFor([&] { return absoluteGeometry(clone) == centred; }),
                 qPrintable(QDebug::toString(absoluteGeometry(clone))));
        QVERIFY(showsOnScreen(clone, centred, picture));
    }

    void movesBetweenMonitors()
    {
        if (waylandSession())
            QSKIP("XWayland's monitors are the compositor's; xrandr cannot split its screen");
        const SplitMonitors monitors;
        setNumLock(true);
        Started s(QList<QImage>{quarters(200, 100)}, {QStringLiteral("xy=100,100")});
        QVERIFY(s.isAt({100, 100, 200, 100}));
        // The desktop orders its monitors (its primary one first): L, R and the whole
        // screen in some order. Each key lands the window on the top-left corner of one, and
        // R's is among them.
        QList<QPoint> reached;
        for (const QString &digit : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            activate(s.window);
            const QPoint before = s.place().topLeft();
            rawKeys(s.window, {QStringLiteral("alt+KP_") + digit});
            waitFor([&] { return s.place().topLeft() != before; }, 2000);
            reached << s.place().topLeft();
            QVERIFY2(reached.last() == QPoint(0, 0) || reached.last() == QPoint(960, 0),
                     qPrintable(QDebug::toString(reached)));
        }
        QVERIFY2(reached.contains(QPoint(960, 0)), qPrintable(QDebug::toString(reached)));
        QCOMPARE(s.place().size(), QSize(200, 100));
    }

    // After a move the window manager ran, a double-click in the hand mode still reaches
    // the window: it slides off the screen and ends, however the window manager keeps
    // windows on the screen.
    void exitSlideEnds()
    {
        Started s(QList<QImage>{quarters(160, 100)}, {QStringLiteral("xy=1500,500")});
        QVERIFY(s.isAt({1500, 500, 160, 100}));
        drag({1600, 580}, {1550, 530});
        QVERIFY2(s.isAt({1450, 450, 160, 100}), qPrintable(QDebug::toString(s.place())));
        x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("1500"), QStringLiteral("500"),
           QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
           QStringLiteral("60"), QStringLiteral("1")});
        QVERIFY(s.mirror->waitForExit(10000));
        QCOMPARE(s.mirror->exitCode(), 0);
    }

    // A kiosk on a picture of the screen's size covers the screen, above the rest, and any
    // key ends it.
    void kioskCoversTheScreen()
    {
        KorvaSite site;
        QVERIFY(site.running());
        site.put(QStringLiteral("utils/checkie.asp"), "ok");
        site.put(QStringLiteral("pics/screen.png"), png(solid({1920, 1080}, Qt::darkCyan)));
        site.put(QStringLiteral("webfeed/RizoroZuz.asp"), site.url(QStringLiteral("/pics/screen.png")).toUtf8() + "\r\n");
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
        Program kiosk(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        const QString window = kiosk.window();
        QVERIFY(!window.isEmpty());
        QVERIFY2(waitFor([&] { return absoluteGeometry(window) == QRect(0, 0, 1920, 1080); }),
                 qPrintable(QDebug::toString(absoluteGeometry(window))));
        // The picture fills the screen (the slideshow's play sign sits in its corner).
        QVERIFY(waitFor([&] {
            const QImage shot = screenPart(window, {0, 0, 1920, 1080});
            return !shot.isNull() && samePixels(shot.copy(460, 240, 1000, 600), solid({1000, 600}, Qt::darkCyan));
        }));
        QVERIFY(windowState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
        activate(window);
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("space")});
        QVERIFY(kiosk.waitForExit(5000));
    }

    // On a desktop scaled by 2 every picture pixel is one screen pixel, and xy= counts
    // screen pixels.
    void scaledDesktopShowsEveryPixelOnce()
    {
        const QImage picture = speckled({400, 300}, 6);
        Sandbox box;
        box.initMain();
        const QString path = box.path(QStringLiteral("speckled.png"));
        QVERIFY(picture.save(path));
        box.env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=100,50"), path});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY2(waitFor([&] { return absoluteGeometry(window) == QRect(100, 50, 400, 300); }),
                 qPrintable(QDebug::toString(absoluteGeometry(window))));
        QVERIFY(showsOnScreen(window, {100, 50, 400, 300}, picture));
    }

    // The slideshow holds the screen saver off through the service this kind of desktop
    // offers: the freedesktop one on KDE and Xfce, the session manager's on GNOME.
    void slideshowHoldsTheDesktopsScreenSaver()
    {
        const bool gnome = desktop().startsWith(QLatin1String("mutter"));
        Sandbox box;
        box.initMain();
        StandInService service(QStringLiteral("screensaver_standin.py"), box.path(QStringLiteral("saver.log")),
                        gnome ? QStringList{QStringLiteral("--gnome")} : QStringList{});
        QVERIFY(service.ready());
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid({200, 150}, Qt::red).save(picture);
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("+slideshow"), picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        const QString held = gnome ? QStringLiteral("inhibit Korva Dovodi|Slideshow|idle 42")
                                   : QStringLiteral("inhibit Korva Dovodi|Slideshow 42");
        QVERIFY(service.callsAre({held}));
        press(window, {QStringLiteral("s")});
        QVERIFY(service.callsAre({held, QStringLiteral("uninhibit 42")}));
    }

    // On a Wayland session the desktop is copied through the desktop portal: XWayland sees
    // only the X11 windows. Without a portal the program says it cannot.
    void desktopCopiedThroughThePortal()
    {
        if (!waylandSession())
            QSKIP("an X11 session's screen is read straight from the X server");
        const QImage screen = quarters(1920, 1080);
        Sandbox box;
        box.initMain();
        {
            Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("desktop"), QStringLiteral("-1")});
            QString err;
            QVERIFY(waitFor([&] {
                err += mirror.stderrText();
                return err.contains(QLatin1String("The desktop cannot be copied on this Wayland session"));
            }));
            QVERIFY(mirror.running());
        }
        const QString shot = box.path(QStringLiteral("screen.png"));
        QVERIFY(screen.save(shot));
        StandInService portal(QStringLiteral("portal_standin.py"), box.path(QStringLiteral("portal.log")),
                       {QStringLiteral("--screenshot"), shot});
        QVERIFY(portal.ready());
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("desktop"), QStringLiteral("-1")});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(portal.callsAre({QStringLiteral("screenshot interactive=False")}));
        QVERIFY2(waitFor([&] { return absoluteGeometry(window) == QRect(0, 0, 1920, 1080); }),
                 qPrintable(QDebug::toString(absoluteGeometry(window))));
        QVERIFY(showsOnScreen(window, {0, 0, 1920, 1080}, screen));
    }

    // Without XWayland, or when the user asks for it, the program is a Wayland client and
    // says once what that session cannot give it.
    void aWaylandClientSaysWhatItCannot_data()
    {
        QTest::addColumn<bool>("withX11");
        QTest::newRow("no XWayland") << false;
        QTest::newRow("QT_QPA_PLATFORM=wayland") << true;
    }
    void aWaylandClientSaysWhatItCannot()
    {
        if (!waylandSession())
            QSKIP("needs a Wayland session");
        QFETCH(bool, withX11);
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("pic.bmp"));
        solid({200, 150}, Qt::green).save(picture);
        if (withX11)
            box.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        else
            box.env.remove(QStringLiteral("DISPLAY"));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=100,50"), picture});
        QString err;
        QVERIFY(waitFor([&] {
            err += mirror.stderrText();
            return err.contains(QLatin1String("cannot place itself")) || !mirror.running();
        }));
        QVERIFY2(mirror.running(), qPrintable(err));
        QVERIFY(err.contains(QLatin1String("cannot stay above other windows")));
        // No X11 window: the program is not on XWayland.
        QVERIFY(!waitFor([&] { return !mirror.windows().isEmpty(); }, 1000));
        err += mirror.stderrText();
        QCOMPARE(err.count(QLatin1String("cannot place itself")), 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
