// Pasted text: a single picture, a list of sources, template variables in pasted lines.
#include "FakeListHost.h"
#include "Fixture.h"
#include "content/ListSources.h"

#include <QTest>

using namespace fixture;

class TestPaste : public QObject {
    Q_OBJECT
private slots:
    // A single line is appended only if it names an existing .jpg, .png or .gif file (extension in
    // any case) or is an http or https address ending in one; other web addresses go through the
    // list loader, and a scheme in capitals is not a web address.
    void decisions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<bool>("throughList"); // went through the list loader (expanded)
        QTest::newRow("existing .jpg appended") << "@/a.jpg" << QStringList{"@/a.jpg"} << false;
        QTest::newRow("extension in capitals") << "@/c.JPG" << QStringList{"@/c.JPG"} << false;
        QTest::newRow("existing .gif appended") << "@/g.gif" << QStringList{"@/g.gif"} << false;
        QTest::newRow("existing .bmp ignored") << "@/b.bmp" << QStringList{} << false;
        QTest::newRow("four-letter .jpeg ignored") << "@/d.jpeg" << QStringList{} << false;
        QTest::newRow("missing .jpg ignored") << "@/none.jpg" << QStringList{} << false;
        QTest::newRow("web address ending .png appended directly") << "http://site/p.png" << QStringList{"http://site/p.png"} << false;
        QTest::newRow("secure web address ending .jpg") << "https://site/p.jpg" << QStringList{"https://site/p.jpg"} << false;
        QTest::newRow("web address with another ending loaded as a list") << "http://site/feed.asp?k=1" << QStringList{"http://site/feed.asp?k=1"} << true;
        QTest::newRow("scheme in capitals is no web address") << "HTTP://site/feed.asp" << QStringList{} << false;
        // A CR LF break makes the text a list, which keeps existing files of any type and skips
        // missing files and empty lines; a lone line feed inside a name does not split it.
        QTest::newRow("three lines: missing file and empty line skipped")
            << "@/none.jpg\r\n\r\n@/a.jpg" << QStringList{"@/a.jpg"} << true;
        QTest::newRow("list keeps any existing file type") << "@/b.bmp\r\n@/a.jpg\r\n" << QStringList{"@/b.bmp", "@/a.jpg"} << true;
        QTest::newRow("a name holding a line feed is one file") << "@/new\nline.png" << QStringList{"@/new\nline.png"} << false;
    }
    void decisions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, appended);
        QFETCH(bool, throughList);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "c.JPG", "g.gif", "b.bmp", "d.jpeg", "new\nline.png"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        // Two entries with index 0 show that a refused paste moves neither the list nor the index.
        owner.nav.loadLines({"first.jpg", "second.jpg"});
        owner.nav.setCurrentIndex(0);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).paste(at(dir, text));

        const QStringList expected = QStringList{"first.jpg", "second.jpg"} + at(dir, appended);
        QCOMPARE(list.sources(), expected);
        QCOMPARE(list.lastIndex, qint16(expected.size() - 1));
        // Nothing appended means nothing shown; otherwise the current index moves to the new last
        // slot and that entry is shown and fitted.
        if (appended.isEmpty()) {
            QCOMPARE(list.currentIndex(), qint16(0));
            QVERIFY(host.calls.isEmpty());
        } else {
            QCOMPARE(list.currentIndex(), list.lastIndex);
            QCOMPARE(host.calls, (QStringList{"show:" + expected.last(), "fit"}));
        }
        // host.expanded fills only when the list loader ran, which is how the row's throughList is
        // checked.
        QCOMPARE(!host.expanded.isEmpty(), throughList);
    }

    // Empty pasted text takes its source from the host's clipboard instead; the new list's empty
    // slot 0 stays, so the file lands at index 1.
    void emptyTextPastesTheClipboard()
    {
        QTemporaryDir dir;
        make(dir, {"a.jpg"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.clipboard = dir.filePath("a.jpg");
        QString text;
        host.listSources(owner.nav).paste(text);
        QCOMPARE(list.sources(), (QStringList{"", dir.filePath("a.jpg")}));
        QCOMPARE(list.currentIndex(), qint16(1));
    }

    // Each line is expanded before it is checked: the line with an unknown variable and the
    // missing file are skipped, and the web address is appended without a file check.
    void pastedLinesAreExpandedFirst()
    {
        QTemporaryDir dir;
        make(dir, {"day/20260303.jpg"});
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.variables = {{"%DIR%", dir.path()}, {"%DAY%", "20260303"}, {"%HOST%", "site"}};
        host.listSources(owner.nav).loadPastedList(
            "%DIR%/day/%DAY%.jpg\r\nhttp://%HOST%/b.png\r\n%DIR%/day/%FAIL%.jpg\r\n%DIR%/day/none.jpg");
        QCOMPARE(host.expanded, (QStringList{"%DIR%/day/%DAY%.jpg", "http://%HOST%/b.png",
                                             "%DIR%/day/%FAIL%.jpg", "%DIR%/day/none.jpg"}));
        QCOMPARE(list.sources(), (QStringList{"", dir.filePath("day/20260303.jpg"), "http://site/b.png"}));
        QCOMPARE(list.currentIndex(), qint16(2));
        QCOMPARE(host.calls, (QStringList{"show:http://site/b.png", "fit"}));
    }

    // When no line survives, the count, the index and the screen stay as they were.
    void aListWithNothingValidChangesNothing()
    {
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.loadLines({"a.jpg", "b.jpg", "c.jpg"});
        owner.nav.setCurrentIndex(1);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPastedList("/no/such.jpg\r\n\r\n");
        QCOMPARE(list.lastIndex, qint16(2));
        QCOMPARE(list.currentIndex(), qint16(1));
        QVERIFY(host.calls.isEmpty());
    }

    void aFullListRefusesQuietly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("single picture") << "single";
        QTest::newRow("list of sources") << "list";
        QTest::newRow("dropped file") << "drop";
        QTest::newRow("dropped folder") << "folder";
    }
    // lines holds MaxLastIndex + 1 names, filling slots 0 to 32767; each way of adding then leaves
    // the list, index 100, the last slot and the screen unchanged.
    void aFullListRefusesQuietly()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "pics/b.jpg"});
        QStringList lines;
        for (int i = 0; i <= ContentList::MaxLastIndex; ++i)
            lines << QStringLiteral("p%1.jpg").arg(i);
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.loadLines(lines);
        owner.nav.setCurrentIndex(100);
        FakeListHost host{owner.nav};
        ListSources &sources = host.listSources(owner.nav);
        if (how == "single")
            sources.paste(dir.filePath("a.jpg"));
        else if (how == "list")
            sources.paste(dir.filePath("a.jpg") + "\r\nhttp://site/x.png");
        else if (how == "drop")
            sources.dropFiles({dir.filePath("a.jpg")});
        else
            sources.dropFiles({dir.filePath("pics")});
        QCOMPARE(list.lastIndex, qint16(ContentList::MaxLastIndex));
        QCOMPARE(list.upperBound(), ContentList::MaxLastIndex);
        QCOMPARE(list.currentIndex(), qint16(100));
        QCOMPARE(list.at(ContentList::MaxLastIndex).source, lines.last());
        QVERIFY(host.shown().isEmpty());
    }

    // MaxLastIndex lines fill slots 0 to 32766, so the first pasted address takes slot 32767 and
    // the other two are dropped; the index moves there and only it is shown.
    void aListFillsUpToTheLimitAndStops()
    {
        NavigatedList owner;
        const ContentList &list = owner.list;
        QStringList lines;
        for (int i = 0; i < ContentList::MaxLastIndex; ++i)
            lines << QStringLiteral("p%1.jpg").arg(i);
        owner.nav.loadLines(lines);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPastedList("http://site/1.jpg\r\nhttp://site/2.jpg\r\nhttp://site/3.jpg");
        QCOMPARE(list.lastIndex, qint16(ContentList::MaxLastIndex));
        QCOMPARE(list.at(ContentList::MaxLastIndex).source, QStringLiteral("http://site/1.jpg"));
        QCOMPARE(list.currentIndex(), list.lastIndex);
        QCOMPARE(host.shown(), QStringList{"http://site/1.jpg"});
    }
};

QTEST_GUILESS_MAIN(TestPaste)
#include "tst_paste.moc"
