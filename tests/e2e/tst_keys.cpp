// Real key presses reach their commands: moving through a list with the main keys and the
// keypad (NumLock on and off), going to a number, zooming, and Esc in draw mode.
#include "E2e.h"

#include <QDir>
#include <QTest>

using namespace e2e;

namespace {

constexpr int Count = 4;
QSize sizeOf(int i) { return QSize(100 + 30 * i, 70 + 10 * i); }
QColor colourOf(int i) { return QColor::fromHsv(i * 80, 255, 220); }

struct Slides {
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;
    explicit Slides(const QStringList &options = {})
    {
        box.initMain();
        QDir().mkpath(box.path(QStringLiteral("pics")));
        for (int i = 0; i < Count; ++i) {
            solid(sizeOf(i), colourOf(i)).save(box.path(QStringLiteral("pics/slide%1.bmp").arg(i + 1)));
        }
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")),
                                           options + QStringList{box.path(QStringLiteral("pics/*.bmp"))});
        window = mirror->window();
    }
    bool shows(int i) const
    {
        return waitFor([&] {
            const QImage shot = grab(window);
            // The bottom-right corner: a running slideshow puts its sign in the top-left one.
            return shot.size() == sizeOf(i) && shot.pixel(shot.width() - 4, shot.height() - 4) == colourOf(i).rgb();
        });
    }
    // Going to a number loads the picture but leaves the window's size alone.
    bool colourOn(int i) const
    {
        return waitFor([&] { return grab(window).pixel(3, 3) == colourOf(i).rgb(); });
    }
    bool titled(int i) const
    {
        return waitFor([&] { return title(window) == QStringLiteral("Korva Dovodi -slide%1.bmp").arg(i + 1); });
    }
};

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    // A slide-transition flag hands each step to the transition, which must end on the
    // picture the step goes to, whatever the key and the flag.
    void stepsMoveWhileASlideFlagIsOn_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("flagKeys");
        QTest::newRow("F6") << QStringList{} << QStringList{"F6"};
        QTest::newRow("Alt+S") << QStringList{} << QStringList{"alt+s"};
        QTest::newRow("Ctrl+Alt+S") << QStringList{} << QStringList{"ctrl+alt+s"};
        QTest::newRow("Ctrl+F6") << QStringList{} << QStringList{"ctrl+F6"};
        QTest::newRow("Ctrl+F4") << QStringList{} << QStringList{"ctrl+F4"};
        QTest::newRow("+slideshow2") << QStringList{"+slideshow2"} << QStringList{};
        QTest::newRow("+slideshow3") << QStringList{"+slideshow3"} << QStringList{};
    }
    void stepsMoveWhileASlideFlagIsOn()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, flagKeys);
        Slides s(options);
        QVERIFY(s.shows(0));
        if (!flagKeys.isEmpty())
            key(s.window, flagKeys);
        key(s.window, {QStringLiteral("Right")});
        QVERIFY(s.shows(1));
        key(s.window, {QStringLiteral("End")});
        QVERIFY(s.shows(Count - 1));
        key(s.window, {QStringLiteral("Left")});
        QVERIFY(s.shows(Count - 2));
        key(s.window, {QStringLiteral("Home")});
        QVERIFY(s.shows(0));
    }

    // Keys that another program sends to the window (XSendEvent, as "xdotool key --window"
    // does) all carry the time 0; each is a press of its own.
    void sentKeysAreEachHandled()
    {
        Slides s;
        QVERIFY(s.shows(0));
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("--window"), s.window,
           QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Right"), QStringLiteral("Right")});
        QVERIFY(s.shows(2));
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("--window"), s.window, QStringLiteral("Right")});
        QVERIFY(s.shows(3));
    }

    void mainKeysMoveThroughTheList()
    {
        Slides s;
        QVERIFY(s.shows(0));
        key(s.window, {QStringLiteral("Right")});
        QVERIFY(s.shows(1));
        QVERIFY(s.titled(1));
        key(s.window, {QStringLiteral("End")});
        QVERIFY(s.shows(3));
        QVERIFY(s.titled(3));
        key(s.window, {QStringLiteral("Left")});
        QVERIFY(s.shows(2));
        key(s.window, {QStringLiteral("Home")});
        QVERIFY(s.shows(0));
        // A picture number: ".", digits and Enter.
        key(s.window, {QStringLiteral("period"), QStringLiteral("3"), QStringLiteral("Return")});
        QVERIFY(s.colourOn(2));
        QVERIFY(s.titled(2));
        // Three characters go without Enter; the window keeps its size.
        key(s.window, {QStringLiteral("period"), QStringLiteral("0"), QStringLiteral("2")});
        QVERIFY(s.colourOn(1));
        QVERIFY(s.titled(1));
        QCOMPARE(geometry(s.window).size(), sizeOf(0));
    }

    void keypadWithNumLockOn()
    {
        setNumLock(true);
        Slides s;
        QVERIFY(s.shows(0));
        rawKeys(s.window, {QStringLiteral("KP_Add")});
        QVERIFY(s.shows(1));
        // Keypad digits are digits: "." 4 Enter goes to the fourth picture.
        rawKeys(s.window, {QStringLiteral("KP_Decimal"), QStringLiteral("KP_4"), QStringLiteral("KP_Enter")});
        QVERIFY(s.colourOn(3));
        QVERIFY(s.titled(3));
        rawKeys(s.window, {QStringLiteral("KP_Subtract")});
        QVERIFY(s.shows(2));
    }

    void keypadWithNumLockOff()
    {
        setNumLock(false);
        Slides s;
        QVERIFY(s.shows(0));
        // Without NumLock the keypad's 6 and 4 are Right and Left, its 1 and 7 End and Home.
        rawKeys(s.window, {QStringLiteral("KP_Right")});
        QVERIFY(s.shows(1));
        rawKeys(s.window, {QStringLiteral("KP_End")});
        QVERIFY(s.shows(3));
        rawKeys(s.window, {QStringLiteral("KP_Left")});
        QVERIFY(s.shows(2));
        rawKeys(s.window, {QStringLiteral("KP_Home")});
        QVERIFY(s.shows(0));
    }

    void zoomKey()
    {
        Slides s;
        QVERIFY(s.shows(0));
        key(s.window, {QStringLiteral("z")});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(125, 88); }));
    }

    void escInDrawModeEndsAtOnce()
    {
        Slides s;
        QVERIFY(s.shows(0));
        const QString pid = QString::number(s.mirror->pid());
        // Registered as the window the main application addresses.
        x({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), s.window});
        QVERIFY(waitFor([&] { return s.box.setting(QStringLiteral("Addon.Dovodi.ID")) == pid; }));
        key(s.window, {QStringLiteral("b")}); // from the starting hand to the pen
        key(s.window, {QStringLiteral("Escape")});
        QVERIFY(s.mirror->waitForExit(5000));
        // Ended at once: the closing work that clears the registration did not run.
        QCOMPARE(s.box.setting(QStringLiteral("Addon.Dovodi.ID")), pid);
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
