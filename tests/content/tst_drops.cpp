// Files, folders and bitmaps dropped on the window, and the save strip.
#include "FakeListHost.h"
#include "Fixture.h"
#include "content/ListSources.h"
#include "base/EventPump.h"

#include <QTest>
#include <QTimer>

using namespace fixture;

// Each slot wraps a NavigatedList's navigator in a FakeListHost. It then checks what the list
// sources changed in the list and what the navigator announced as shown or fitted.
class TestDrops : public QObject {
    Q_OBJECT
private slots:
    // The list starts with one entry at index 0, and of 400 dropped files only 365 are appended.
    // That makes the last index 365, with f365.png current and shown. Zero-padding to three digits
    // keeps file names in number order.
    void dropsTakeAtMost365Items()
    {
        QTemporaryDir dir;
        QStringList files, dropped;
        for (int i = 1; i <= 400; ++i) {
            files << QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'));
            dropped << dir.filePath(files.last());
        }
        make(dir, files);
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.resetList("start.jpg");
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).dropFiles(dropped);
        QCOMPARE(list.lastIndex, qint16(365));
        QCOMPARE(list.at(1).source, dir.filePath("f001.png"));
        QCOMPARE(list.at(365).source, dir.filePath("f365.png"));
        QCOMPARE(list.currentIndex(), qint16(365));
        // One show of the last file and one fit, however many files were taken.
        QCOMPARE(host.calls, (QStringList{"show:" + dir.filePath("f365.png"), "fit"}));
        // filesDropped is emitted once for the whole drop, and the host counts each emission.
        QCOMPARE(host.dragTextHidden, 1);
    }

    void onlyTheLastDroppedFileIsShown()
    {
        QTemporaryDir dir;
        make(dir, {"a.jpg", "b.bmp", "c.gif"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.loadLines({"x.jpg", "y.jpg", "z.jpg"});
        owner.nav.setCurrentIndex(0);
        FakeListHost host{owner.nav};
        // Any type and even a missing file are appended; only showing them could fail.
        host.listSources(owner.nav).dropFiles(at(dir, {"@/a.jpg", "@/gone.jpg", "@/b.bmp", "@/c.gif"}));
        QCOMPARE(list.sources(), QStringList({"x.jpg", "y.jpg", "z.jpg"}) + at(dir, {"@/a.jpg", "@/gone.jpg", "@/b.bmp", "@/c.gif"}));
        // Three old entries at 0 to 2 plus four appended put the last one, c.gif, at index 6.
        QCOMPARE(list.currentIndex(), qint16(6));
        // shown() keeps only show announcements. A single entry means the earlier files were added
        // without being shown.
        QCOMPARE(host.shown(), QStringList{dir.filePath("c.gif")});
    }

    // A dropped folder adds only its own files ending in ".jpg", in any letter case and in name
    // order. It skips ".jpeg", hidden names and anything in subfolders.
    void folderGivesItsOwnJpegFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("direct .jpg files only, in name order")
            << QStringList{"pics/b.jpg", "pics/A.JPG", "pics/c.png", "pics/d.jpeg", "pics/.e.jpg", "pics/sub/f.jpg"}
            << QStringList{"@/pics/A.JPG", "@/pics/b.jpg"};
        QTest::newRow("folder without .jpg files adds nothing")
            << QStringList{"pics/c.png", "pics/sub/f.jpg"} << QStringList{};
        QTest::newRow("empty folder adds nothing") << QStringList{"pics/"} << QStringList{};
    }
    void folderGivesItsOwnJpegFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, added);
        QTemporaryDir dir;
        make(dir, files);
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.resetList("start.jpg");
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).dropFiles({dir.filePath("pics")});
        QCOMPARE(list.sources(), QStringList{"start.jpg"} + at(dir, added));
        // start.jpg sits at index 0, so the current index equals the number added. With nothing
        // added it stays on start.jpg.
        QCOMPARE(list.currentIndex(), qint16(added.size()));
        QStringList shown;
        if (!added.isEmpty())
            shown << at(dir, added.last());
        QCOMPARE(host.shown(), shown);
        // The last announcement is a fit in every row, even when nothing was added.
        QCOMPARE(host.calls.last(), QStringLiteral("fit"));
    }

    // A folder in the middle of a drop expands in place, so drop order holds: one.png, the
    // folder's two files, then two.png at index 4.
    void folderAndFilesTogether()
    {
        QTemporaryDir dir;
        make(dir, {"pics/a.jpg", "pics/b.jpg", "one.png", "two.png"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.resetList("start.jpg");
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).dropFiles(at(dir, {"@/one.png", "@/pics", "@/two.png"}));
        QCOMPARE(list.sources(), QStringList{"start.jpg"} + at(dir, {"@/one.png", "@/pics/a.jpg", "@/pics/b.jpg", "@/two.png"}));
        QCOMPARE(list.currentIndex(), qint16(4));
        QCOMPARE(host.shown().last(), dir.filePath("two.png"));
    }

    // A bitmap with no file names goes only to bitmapDropped. The list stays at last index 0,
    // filesDropped is not emitted, and nothing is shown or fitted.
    void droppedBitmapIsShown()
    {
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        QImage bitmap(4, 3, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        host.listSources(owner.nav).dropFiles({}, bitmap);
        QCOMPARE(host.dropped, bitmap);
        QCOMPARE(list.lastIndex, qint16(0));
        QCOMPARE(host.dragTextHidden, 0);
        QVERIFY(host.calls.isEmpty());
    }

    // dropAction refuses a bitmap drag outright and accepts files only as a copy. A drag that
    // offers only a move is refused.
    void dragOverEffect_data()
    {
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("effect");
        QTest::newRow("bitmap: no drop") << true << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::IgnoreAction);
        QTest::newRow("files: copy kept") << false << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction);
        QTest::newRow("files: move only") << false << int(Qt::MoveAction) << int(Qt::IgnoreAction);
    }
    void dragOverEffect()
    {
        QFETCH(bool, bitmap);
        QFETCH(int, offered);
        QFETCH(int, effect);
        QCOMPARE(int(ListSources::dropAction(bitmap, Qt::DropActions(offered))), effect);
    }

    // Window events run between dropped items, so keys and timers act during a long drop.
    void eventsRunDuringADrop()
    {
        QTemporaryDir dir;
        make(dir, {"a.png", "b.png", "c.png"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        int seenAt = -1;
        // A zero-delay timer records the last index when the event loop first gets a turn.
        // Expecting 1 means events ran after the first file was added and before the second.
        QTimer::singleShot(0, this, [&] { seenAt = list.lastIndex; });
        // An interval of 0 makes the pump yield at every item. It is set back to 30 once the drop
        // returns.
        EventPump::setIntervalMs(0);
        host.listSources(owner.nav).dropFiles(at(dir, {"@/a.png", "@/b.png", "@/c.png"}));
        EventPump::setIntervalMs(30);
        QCOMPARE(seenAt, 1);
    }

    // A single entry opens nothing. A fresh name is the computer name plus a time stamp, with the
    // name's seven characters selected. A remembered name is proposed with nothing selected.
    void saveStrip_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("strip");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<int>("hidden");
        // Each asked record is prompt and title joined by '|', followed by the proposed name that
        // each row appends.
        const QString prompt = "Enter filename to save current content list|KORVA Dovodi - Save Content List|";
        QTest::newRow("one entry: nothing") << 1 << true << "" << "" << QStringList{} << QStringList{} << QStringList{} << 0;
        QTest::newRow("fresh name, computer part selected")
            << 2 << true << "" << "" << QStringList{"TESTBOX_20260303-093015|0|7"} << QStringList{} << QStringList{} << 0;
        QTest::newRow("last name proposed again")
            << 3 << true << "trip" << "" << QStringList{"trip|0|0"} << QStringList{} << QStringList{} << 0;
        // When the strip does not fit the window, the host asks for a name instead. The answer is
        // saved and shown in the strip with nothing selected.
        QTest::newRow("narrow window asks and saves")
            << 2 << false << "" << "mylist" << QStringList{"mylist|0|0"}
            << QStringList{prompt + "TESTBOX_20260303-093015"} << QStringList{"mylist"} << 0;
        // An answer of only spaces counts as cancelled: nothing is saved, the strip is not opened,
        // and it is closed once.
        QTest::newRow("narrow window, last name, cancelled")
            << 2 << false << "trip" << "  " << QStringList{} << QStringList{prompt + "trip"} << QStringList{} << 1;
    }
    void saveStrip()
    {
        QFETCH(int, entries);
        QFETCH(bool, fits);
        QFETCH(QString, lastName);
        QFETCH(QString, answer);
        QFETCH(QStringList, strip);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, saved);
        QFETCH(int, hidden);
        NavigatedList owner;
        QStringList lines;
        for (int i = 0; i < entries; ++i)
            lines << QStringLiteral("p%1.jpg").arg(i);
        owner.nav.loadLines(lines);
        FakeListHost host{owner.nav};
        host.stripFits = fits;
        host.lastName = lastName;
        host.answer = answer;
        // All effects are seen through the host's records, which the four comparisons below check.
        host.listSources(owner.nav).openSaveStrip();
        QCOMPARE(host.strip, strip);
        QCOMPARE(host.asked, asked);
        QCOMPARE(host.saved, saved);
        QCOMPARE(host.stripHidden, hidden);
    }
};

QTEST_GUILESS_MAIN(TestDrops)
#include "tst_drops.moc"
