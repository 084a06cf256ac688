// Filling the list through what other programs hold: the X clipboard, and the copy file
// between two windows of two processes. The command line's ways of filling the list are
// tested on the in-process window (tests/app/tst_windowlists.cpp).
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {


// Three solid test pictures whose sizes and hues both differ, saved as prefix1 to prefix3, so
// picture index i is file number i + 1 (index 2 is pic3).
struct Pictures {
    // Distinct sizes and colours, so the window shows which one is on.
    static constexpr int Count = 3;
    // Worked sizes: index 0 is 120 by 80, index 1 is 160 by 90, index 2 is 200 by 100.
    static QSize size(int i) { return QSize(120 + 40 * i, 80 + 10 * i); }
    static QColor colour(int i) { return QColor::fromHsv(i * 100, 255, 230); }
    static void write(const QString &folder, const QString &prefix = QStringLiteral("pic"),
                      const QString &ext = QStringLiteral("bmp"))
    {
        // Creates the folder and any missing parents first, so the saves below have somewhere to
        // go.
        QDir().mkpath(folder);
        for (int i = 0; i < Count; ++i)
            solid(size(i), colour(i))
                .save(folder + QStringLiteral("/%1%2.%3").arg(prefix).arg(i + 1).arg(ext));
    }
};

// Polls screenshots of the window until they show picture i, judged by the picture's size and the
// colour of one pixel near the top left; false when waitFor gives up.
bool shows(const QString &window, int i)
{
    return waitFor([&] {
        const QImage shot = grab(window);
        return shot.size() == Pictures::size(i) && shot.pixel(5, 5) == Pictures::colour(i).rgb();
    });
}


} // namespace

class TestLists : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }
    // Guarded like init, since setClipboard needs the display.
    void cleanup()
    {
        if (haveDisplay())
            stopClipboard();
    }

    // The list file names pic3 then pic1, so the window opens on index 2 and Right moves to index
    // 0; the pasted lines are pic2 then pic3.
    void listsWrittenHereEndTheirLinesWithLineFeeds()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        const QString list = box.path(QStringLiteral("list.txt"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((box.path(QStringLiteral("pics/pic3.bmp")) + u'\n' + box.path(QStringLiteral("pics/pic1.bmp")) + u'\n').toUtf8());
        f.close();
        // The list file is the program's only argument.
        Program mirror(box, binPath(QStringLiteral("korvacm")), {list});
        const QString window = mirror.window();
        QVERIFY(shows(window, 2));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 0));
        // A list copied from a program here, pasted: both lines join the list, the last shows.
        setClipboard(box.path(QStringLiteral("pics/pic2.bmp")) + u'\n' + box.path(QStringLiteral("pics/pic3.bmp")) + u'\n');
        key(window, {QStringLiteral("ctrl+v")});
        QVERIFY(shows(window, 2));
        // Left from the pasted pic3 lands on pic2, the first pasted line, which shows that both
        // lines joined the list.
        key(window, {QStringLiteral("Left")});
        QVERIFY(shows(window, 1));
    }

    // A single path without a line feed is pasted; the window moves to it and its title names the
    // file.
    void pasteAPathFromTheClipboard()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")), QStringLiteral("pic"), QStringLiteral("png"));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("pics/pic1.png"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        setClipboard(box.path(QStringLiteral("pics/pic3.png")));
        key(window, {QStringLiteral("ctrl+v")});
        QVERIFY(shows(window, 2));
        // Polled, because the title follows the new picture rather than changing with the key
        // press.
        QVERIFY(waitFor([&] { return title(window) == QLatin1String("Korva Dovodi -pic3.png"); }));
        key(window, {QStringLiteral("Left")});
        QVERIFY(shows(window, 0));
    }

    // The two windows are placed apart at 10,10 and 600,10 so that keys and screenshots reach the
    // intended one.
    void copyInOneWindowPasteInAnother()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")), QStringLiteral("pic"), QStringLiteral("png"));
        Program first(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=10,10"), box.path(QStringLiteral("pics/pic3.png"))});
        const QString one = first.window();
        QVERIFY(shows(one, 2));
        key(one, {QStringLiteral("ctrl+c")});
        // The second process starts only once the copy file exists; otherwise its Ctrl+Alt+V could
        // run before there is anything to paste.
        QVERIFY(waitFor([&] { return QFile::exists(box.tempDir() + QStringLiteral("/KorvaCM_Copy.txt")); }));

        Program second(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=600,10"), box.path(QStringLiteral("pics/pic1.png"))});
        const QString two = second.window();
        QVERIFY(shows(two, 0));
        key(two, {QStringLiteral("ctrl+alt+v")});
        QVERIFY(shows(two, 2));
    }
};

// The test process runs a core application only; every window it checks belongs to a started
// korvacm process.
QTEST_GUILESS_MAIN(TestLists)
#include "tst_lists.moc"
