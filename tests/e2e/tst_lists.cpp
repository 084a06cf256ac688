// Filling the list the ways users do: folder patterns, sub-folders, playlists, the clipboard,
// the copy file between two windows, several files on the command line.
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {


struct Pictures {
    // Distinct sizes and colours, so the window shows which one is on.
    static constexpr int Count = 3;
    static QSize size(int i) { return QSize(120 + 40 * i, 80 + 10 * i); }
    static QColor colour(int i) { return QColor::fromHsv(i * 100, 255, 230); }
    static void write(const QString &folder, const QString &prefix = QStringLiteral("pic"),
                      const QString &ext = QStringLiteral("bmp"))
    {
        QDir().mkpath(folder);
        for (int i = 0; i < Count; ++i)
            solid(size(i), colour(i))
                .save(folder + QStringLiteral("/%1%2.%3").arg(prefix).arg(i + 1).arg(ext));
    }
};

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
    void cleanup()
    {
        if (haveDisplay())
            stopClipboard();
    }

    void folderPatternShowsTheFirstAndRightGoesOn()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("pics/*.bmp"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 1));
        QVERIFY(waitFor([&] { return title(window) == QLatin1String("Korva Dovodi -pic2.bmp"); }));
    }

    void subFoldersWithSpaceSlashS()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("tree/a")), QStringLiteral("deep"));
        Pictures::write(box.path(QStringLiteral("tree/.hidden")), QStringLiteral("deep"));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("tree/*.bmp")), QStringLiteral("/s")});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        key(window, {QStringLiteral("End")});
        QVERIFY(shows(window, 2));
        QVERIFY(waitFor([&] { return title(window) == QLatin1String("Korva Dovodi -deep3.bmp"); }));
    }

    void playlistFile()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        const QString list = box.path(QStringLiteral("list.txt"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((box.path(QStringLiteral("pics/pic3.bmp")) + QStringLiteral("\r\n") + box.path(QStringLiteral("pics/pic1.bmp"))
                 + QStringLiteral("\r\n"))
                    .toUtf8());
        f.close();
        Program mirror(box, binPath(QStringLiteral("korvacm")), {list});
        const QString window = mirror.window();
        QVERIFY(shows(window, 2));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 0));
        QVERIFY(QFile::exists(list));
    }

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
        Program mirror(box, binPath(QStringLiteral("korvacm")), {list});
        const QString window = mirror.window();
        QVERIFY(shows(window, 2));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 0));
        // A list copied from a program here, pasted: both lines join the list, the last shows.
        setClipboard(box.path(QStringLiteral("pics/pic2.bmp")) + u'\n' + box.path(QStringLiteral("pics/pic3.bmp")) + u'\n');
        key(window, {QStringLiteral("ctrl+v")});
        QVERIFY(shows(window, 2));
        key(window, {QStringLiteral("Left")});
        QVERIFY(shows(window, 1));
    }

    void pathsUnderSlashSStayPaths()
    {
        // /sys, like /srv, /snap or /storage, begins with "/s": a path there is no option.
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        Program mirror(box, binPath(QStringLiteral("korvacm")),
                       {box.path(QStringLiteral("pics/pic1.bmp")), QStringLiteral("/sys/..") + box.path(QStringLiteral("pics/pic2.bmp"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 1));
    }

    void quotedPathsWithSpacesOpenAsAList()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("my pics")), QStringLiteral("a pic"));
        Program mirror(box, binPath(QStringLiteral("korvacm")),
                       {box.path(QStringLiteral("my pics/a pic2.bmp")), box.path(QStringLiteral("my pics/a pic3.bmp"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 1));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 2));
    }

    void severalFilesCaptionThePictureOnShow()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        QStringList files;
        for (int i = 1; i <= Pictures::Count; ++i)
            files << box.path(QStringLiteral("pics/pic%1.bmp").arg(i));
        Program mirror(box, binPath(QStringLiteral("korvacm")), files);
        const QString window = mirror.window();
        auto captioned = [&](int i) {
            return waitFor([&] { return title(window) == QStringLiteral("Korva Dovodi -pic%1.bmp").arg(i + 1); });
        };
        QVERIFY(shows(window, 0));
        QVERIFY(captioned(0));
        key(window, {QStringLiteral("End")});
        QVERIFY(shows(window, 2));
        QVERIFY(captioned(2));
        key(window, {QStringLiteral("Home")});
        QVERIFY(shows(window, 0));
        QVERIFY(captioned(0));
        // Deleted down to one entry, the caption names the picture left.
        key(window, {QStringLiteral("Delete")});
        QVERIFY(shows(window, 1));
        QVERIFY(captioned(1));
        key(window, {QStringLiteral("Delete")});
        QVERIFY(shows(window, 2));
        QVERIFY(captioned(2));
    }

    void corruptFileLeavesThePreviousPicture()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")));
        QFile bad(box.path(QStringLiteral("pics/pic2.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("BM this is no bitmap at all");
        bad.close();
        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("pics/*.bmp"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        QVERIFY(waitFor([&] { return title(window) == QLatin1String("Korva Dovodi -pic1.bmp"); }));
        key(window, {QStringLiteral("Right")});
        // The failed load changes nothing on screen, the caption included.
        QVERIFY(shows(window, 0));
        QCOMPARE(title(window), QStringLiteral("Korva Dovodi -pic1.bmp"));
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 2));
    }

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
        QVERIFY(waitFor([&] { return title(window) == QLatin1String("Korva Dovodi -pic3.png"); }));
        key(window, {QStringLiteral("Left")});
        QVERIFY(shows(window, 0));
    }

    void copyInOneWindowPasteInAnother()
    {
        Sandbox box;
        box.initMain();
        Pictures::write(box.path(QStringLiteral("pics")), QStringLiteral("pic"), QStringLiteral("png"));
        Program first(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=10,10"), box.path(QStringLiteral("pics/pic3.png"))});
        const QString one = first.window();
        QVERIFY(shows(one, 2));
        key(one, {QStringLiteral("ctrl+c")});
        QVERIFY(waitFor([&] { return QFile::exists(box.tempDir() + QStringLiteral("/KorvaCM_Copy.txt")); }));

        Program second(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("xy=600,10"), box.path(QStringLiteral("pics/pic1.png"))});
        const QString two = second.window();
        QVERIFY(shows(two, 0));
        key(two, {QStringLiteral("ctrl+alt+v")});
        QVERIFY(shows(two, 2));
    }
};

QTEST_GUILESS_MAIN(TestLists)
#include "tst_lists.moc"
