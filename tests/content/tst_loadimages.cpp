// Folder patterns: one folder or a whole tree, rebuilt into the list.
#include "FakeListHost.h"
#include "Fixture.h"
#include "content/ListSources.h"

#include <QTest>

#include <sys/stat.h>

using namespace fixture;

namespace {
// Files and folders of mixed case, extension and visibility, nested two levels deep; each row
// picks a subset of them by pattern.
const QStringList tree{"a.jpg", "B.JPG", "c.png", "d.jpeg", ".hidden.jpg", "notes.txt",
                       "sub/e.jpg", "sub/deeper/f.jpg", "sub/g.png", ".dot/h.jpg", "zz/i.jpg"};
}

// Slots fill a temporary folder, then check what loadImages and listFiles put in the list or
// return, and what the navigator announced.
class TestLoadImages : public QObject {
    Q_OBJECT
private slots:
    // Letter case is ignored and several patterns are joined by ';'. A name with no wildcard
    // matches at the end of file names (e.jpg finds sub/e.jpg), and a bare word without a dot is
    // wrapped in wildcards (note finds notes.txt).
    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("subFolders");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("one folder, in name order, letter case ignored")
            << "@/*.jpg" << false << QStringList{"@/a.jpg", "@/B.JPG"};
        QTest::newRow("several patterns") << "@/*.jpg;*.png" << false << QStringList{"@/a.jpg", "@/B.JPG", "@/c.png"};
        QTest::newRow("exact name without wildcard") << "@/c.png" << false << QStringList{"@/c.png"};
        QTest::newRow("question mark") << "@/?.jp?" << false << QStringList{"@/a.jpg", "@/B.JPG"};
        // Depth first: sub/deeper/f.jpg comes before sub/e.jpg. The .dot folder's h.jpg and the
        // hidden file .hidden.jpg are left out.
        QTest::newRow("whole tree, depth first, dot-folder skipped")
            << "@/*.jpg" << true
            << QStringList{"@/a.jpg", "@/B.JPG", "@/sub/deeper/f.jpg", "@/sub/e.jpg", "@/zz/i.jpg"};
        QTest::newRow("tree with a bare word wrapped in wildcards")
            << "@/note" << true << QStringList{"@/notes.txt"};
        QTest::newRow("tree with a dotted name matched at its end")
            << "@/e.jpg" << true << QStringList{"@/sub/e.jpg"};
        // A pattern ending in a slash names no files, so nothing is found.
        QTest::newRow("folder pattern with a final slash only") << "@/sub/" << false << QStringList{};
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, subFolders);
        QFETCH(QStringList, sources);
        QTemporaryDir dir;
        make(dir, tree);
        NavigatedList owner;
        const ContentList &list = owner.list;
        // Eight old entries with current index 3 show whether the list was rebuilt or left alone.
        owner.nav.loadLines({"old0", "old1", "old2", "old3", "old4", "old5", "old6", "old7"});
        owner.nav.setCurrentIndex(3);
        FakeListHost host{owner.nav};
        const bool found = host.listSources(owner.nav).loadImages(at(dir, pattern), subFolders);
        QCOMPARE(found, !sources.isEmpty());
        // When nothing matches, loadImages returns false, the eight old entries stay (last index
        // 7), and the window is only fitted.
        if (sources.isEmpty()) {
            QCOMPARE(list.lastIndex, qint16(7));
            QCOMPARE(host.calls, QStringList{"fit"});
            return;
        }
        QCOMPARE(list.sources(), at(dir, sources));
        // On a match the list is replaced, not appended to, so the last index is the match count
        // minus one.
        QCOMPARE(list.lastIndex, qint16(sources.size() - 1));
        QVERIFY(list.currentIndex() <= list.lastIndex);
        // The first match is shown, then the window is fitted.
        QCOMPARE(host.calls, (QStringList{"show:" + at(dir, sources.first()), "fit"}));
    }

    // A pattern with no folder part is looked up in the program folder given by the host.
    void barePatternScansTheProgramFolder_data()
    {
        QTest::addColumn<bool>("subFolders");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("program folder only") << false << QStringList{"@/a.jpg", "@/B.JPG"};
        QTest::newRow("program folder tree") << true << QStringList{"@/a.jpg", "@/B.JPG", "@/sub/deeper/f.jpg", "@/sub/e.jpg", "@/zz/i.jpg"};
    }
    void barePatternScansTheProgramFolder()
    {
        QFETCH(bool, subFolders);
        QFETCH(QStringList, sources);
        QTemporaryDir dir;
        make(dir, tree);
        QTemporaryDir elsewhere; // the working folder must not matter
        make(elsewhere, {"wrong.jpg"});
        const QString cwd = QDir::currentPath();
        // The working folder is switched to one holding wrong.jpg, which must not appear in the
        // list.
        QDir::setCurrent(elsewhere.path());
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.program = dir.path();
        QVERIFY(host.listSources(owner.nav).loadImages("*.jpg", subFolders));
        QDir::setCurrent(cwd);
        QCOMPARE(list.sources(), at(dir, sources));
    }

    // Slot 0 keeps what the window learnt about it; every later slot starts fresh.
    void rebuiltSlotsStartFresh()
    {
        QTemporaryDir dir;
        make(dir, {"a.jpg", "b.jpg"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.loadLines({"old0", "old1", "old2"});
        // Slot 0 gets a recorded width of 1500 and slot 1 a zoom, so the checks show which of the
        // two survives the rebuild.
        owner.nav.recordShownSize({1500, 0});
        owner.nav.setCurrentIndex(1);
        owner.nav.recordZoom(3, true);
        owner.nav.setCurrentIndex(0);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadImages(dir.filePath("*.jpg"), false);
        QCOMPARE(list.sources(), (QStringList{dir.filePath("a.jpg"), dir.filePath("b.jpg")}));
        // Slot 0's width survives, while slot 1's zoom flag and step are cleared.
        QCOMPARE(list.at(0).widthTwips, 1500);
        QCOMPARE(list.at(1).zoomed, false);
        QCOMPARE(list.at(1).zoomStep, 0);
    }

    // A missing folder gives false with and without subfolders, and the list keeps keep.jpg.
    void unreadableFolderFindsNothing()
    {
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.resetList("keep.jpg");
        FakeListHost host{owner.nav};
        QVERIFY(!host.listSources(owner.nav).loadImages("/no/such/folder/*.jpg", true));
        QVERIFY(!host.listSources(owner.nav).loadImages("/no/such/folder/*.jpg", false));
        QCOMPARE(list.sources(), QStringList{"keep.jpg"});
    }

    // Only files are listed: a link to a file is one, a link to a folder, a dangling link, a
    // pipe and a folder named like a picture are not; hidden names never are.
    void folderPatternListsFilesOnly()
    {
        QTemporaryDir dir;
        make(dir, {"pics/b.jpg", "pics/.a.jpg", "pics/folder.jpg/", "elsewhere/c.jpg", "elsewhere/d.jpg/"});
        QVERIFY(QFile::link(dir.filePath("elsewhere/c.jpg"), dir.filePath("pics/A-link.JPG")));
        QVERIFY(QFile::link(dir.filePath("elsewhere/d.jpg"), dir.filePath("pics/folder-link.jpg")));
        QVERIFY(QFile::link(dir.filePath("elsewhere/gone.jpg"), dir.filePath("pics/dangling.jpg")));
        QVERIFY(QFile::link(dir.filePath("elsewhere/c.jpg"), dir.filePath("pics/.hidden-link.jpg")));
        // mkfifo creates a named pipe whose name ends in ".jpg", so the pattern matches it
        // although it is not a file.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pics/pipe.jpg")).constData(), 0600), 0);
        NavigatedList owner;
        FakeListHost host{owner.nav};
        ListSources &sources = host.listSources(owner.nav);
        QVERIFY(sources.loadImages(dir.filePath("pics/*.jpg"), false));
        // A-link.JPG is kept because its link ends at a file. It sorts before b.jpg since letter
        // case is ignored.
        QCOMPARE(owner.list.sources(), at(dir, QStringList{"@/pics/A-link.JPG", "@/pics/b.jpg"}));
        qint32 count = -1;
        // listFiles returns each match followed by CR LF and sets count to the number of matches.
        QCOMPARE(sources.listFiles(dir.filePath("pics/*.jpg"), count), at(dir, "@/pics/A-link.JPG\r\n@/pics/b.jpg\r\n"));
        QCOMPARE(count, 2);
    }

    // Of tree's ".jpg" files only a.jpg and B.JPG sit directly in the folder. With no match,
    // listFiles returns an empty string and sets count to 0.
    void getFilesListsOneFolder()
    {
        QTemporaryDir dir;
        make(dir, tree);
        NavigatedList owner;
        FakeListHost host{owner.nav};
        qint32 count = -1;
        const QString text = host.listSources(owner.nav).listFiles(dir.filePath("*.jpg"), count);
        QCOMPARE(count, 2);
        QCOMPARE(text, at(dir, "@/a.jpg\r\n@/B.JPG\r\n"));
        QCOMPARE(host.listSources(owner.nav).listFiles(dir.filePath("*.gif"), count), QString());
        QCOMPARE(count, 0);
    }

    // Three more files than the list can hold. The list fills up to MaxLastIndex and the remaining
    // files are not added.
    void aLargeFolderFillsTheListUpToItsLimit()
    {
        QTemporaryDir dir;
        const int files = ContentList::MaxLastIndex + 3;
        for (int i = 0; i < files; ++i)
            QFile(dir.filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        ListSources &sources = host.listSources(owner.nav);
        QVERIFY(sources.loadImages(dir.filePath("*.jpg"), false));
        QCOMPARE(list.lastIndex, qint16(ContentList::MaxLastIndex));
        QCOMPARE(list.upperBound(), ContentList::MaxLastIndex);
        QCOMPARE(list.at(ContentList::MaxLastIndex).source, dir.filePath("p32767.jpg"));
        // A second load with subfolders on also stops at the same limit.
        QVERIFY(sources.loadImages(dir.filePath("*.jpg"), true));
        QCOMPARE(list.lastIndex, qint16(ContentList::MaxLastIndex));
    }
};

// Runs the slots without a display.
QTEST_GUILESS_MAIN(TestLoadImages)
#include "tst_loadimages.moc"
