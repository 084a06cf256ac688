// The three kinds of list text (a playlist file, a pasted list, a keyword feed) read with
// every line-end convention: CR LF as written on the desktop the lists come from, LF as
// written here, and a lone CR; with and without a line end after the last line; with
// absolute, relative and "?" keyword lines.
#include "FakeListHost.h"
#include "Fixture.h"
#include "channels/FeedText.h"
#include "content/ListSources.h"

#include <QDir>
#include <QTest>

using namespace fixture;

class TestListLines : public QObject {
    Q_OBJECT
private slots:
    void threeReaders_data()
    {
        QTest::addColumn<QByteArray>("body");        // "@" stands for the fixture folder
        QTest::addColumn<QStringList>("playlist");   // the playlist's entries, verbatim
        QTest::addColumn<QStringList>("pasted");     // what a paste appends, expanded
        QTest::addColumn<QStringList>("feed");       // the feed's entries
        const QStringList three{"@/a.jpg", "b.jpg", "?news"};
        const QStringList threePasted{"@/a.jpg", "b.jpg", "http://site/news.jpg"};
        const struct {
            const char *name;
            const char *end;
        } ends[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"lone CR", "\r"}};
        for (const auto &e : ends) {
            const QByteArray body = QByteArray("@/a.jpg") + e.end + "b.jpg" + e.end + "?news";
            QTest::addRow("%s, no final line end", e.name) << body << three << threePasted << three;
            QTest::addRow("%s, final line end", e.name) << body + e.end << three << threePasted << three;
            // A blank line in the middle stays a playlist entry; a paste and a feed skip it,
            // and a paste also skips the missing file.
            QTest::addRow("%s, blank and missing lines", e.name)
                << QByteArray("b.jpg") + e.end + e.end + "gone.jpg" + e.end << QStringList{"b.jpg", "", "gone.jpg"}
                << QStringList{"b.jpg"} << QStringList{"b.jpg", "gone.jpg"};
        }
        // A text with CR LF reads as it always has: a lone LF or CR is part of its line (a
        // file's name may hold one). A feed has always ended its lines at any of the three.
        QTest::newRow("CR LF and lone ends") << QByteArray("@/a.jpg\r\nb.jpg\nc.jpg\r")
                                             << QStringList{"@/a.jpg", "b.jpg\nc.jpg\r"} << QStringList{"@/a.jpg"}
                                             << QStringList{"@/a.jpg", "b.jpg", "c.jpg"};
    }
    void threeReaders()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, playlist);
        QFETCH(QStringList, pasted);
        QFETCH(QStringList, feed);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "b.jpg"});
        // Relative lines are read from the working folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QByteArray text = body.replace('@', dir.path().toUtf8());
        const QString file = dir.filePath(QStringLiteral("list.txt"));
        write(file, text);

        NavigatedList fromFile;
        FakeListHost fileHost{fromFile.nav};
        fileHost.listSources(fromFile.nav).loadPlayList(file);
        QCOMPARE(fromFile.list.sources(), at(dir, playlist));
        QCOMPARE(fileHost.shown(), QStringList{at(dir, playlist).first()});

        NavigatedList fromPaste;
        fromPaste.nav.loadLines({"first.jpg"});
        FakeListHost pasteHost{fromPaste.nav};
        pasteHost.variables[QStringLiteral("?news")] = QStringLiteral("http://site/news.jpg");
        pasteHost.listSources(fromPaste.nav).paste(QString::fromUtf8(text));
        QCOMPARE(fromPaste.list.sources(), QStringList{"first.jpg"} + at(dir, pasted));
        QCOMPARE(fromPaste.list.currentIndex(), fromPaste.list.lastIndex);

        QCOMPARE(FeedText::entries(text), at(dir, feed));
        QVERIFY(QDir::setCurrent(before));
    }
};

QTEST_GUILESS_MAIN(TestListLines)
#include "tst_listlines.moc"
