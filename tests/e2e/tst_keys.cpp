// What only a real keyboard on X gives: keys another program sends (all at time 0), the
// keypad under NumLock on and off as the server maps it, and Esc in draw mode ending the
// process at once. Keys to commands are tested on the in-process window (tests/app/).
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
