// Playlists from files or text, the one-time hand-over lists, the copy file shared by
// windows, and the Send To file list.
#include "FakeListHost.h"
#include "Fixture.h"
#include "content/ListSources.h"

#include <QTest>

#include <unistd.h>

using namespace fixture;

class TestPlaylists : public QObject {
    Q_OBJECT
private slots:
    // Lines split at CR LF and are taken verbatim; one empty part after the final break is
    // dropped, so two final breaks leave one empty entry, and a last line of only blanks is
    // dropped too.
    void lineSeparators_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("CR LF separates") << QByteArray("a.jpg\r\nb.jpg\r\nc.jpg") << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        QTest::newRow("empty part after the last break dropped") << QByteArray("a.jpg\r\nb.jpg\r\n") << QStringList{"a.jpg", "b.jpg"};
        QTest::newRow("two final breaks keep one empty entry") << QByteArray("a.jpg\r\nb.jpg\r\n\r\n") << QStringList{"a.jpg", "b.jpg", ""};
        QTest::newRow("blank lines in the middle stay") << QByteArray("a.jpg\r\n\r\nb.jpg\r\n") << QStringList{"a.jpg", "", "b.jpg"};
        QTest::newRow("a last line of blanks is dropped") << QByteArray("a.jpg\r\n   ") << QStringList{"a.jpg"};
        QTest::newRow("one line without a break") << QByteArray("http://x/a.jpg") << QStringList{"http://x/a.jpg"};
        QTest::newRow("sources taken verbatim") << QByteArray(" spaced.jpg \r\n%DAY%.jpg\r\n") << QStringList{" spaced.jpg ", "%DAY%.jpg"};
    }
    void lineSeparators()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, sources);
        QTemporaryDir dir;
        const QString file = dir.filePath("list.txt");
        write(file, bytes);
        NavigatedList owner;
        const ContentList &list = owner.list;
        // Six old entries with index 4 make the replacement and the reset to index 0 visible.
        owner.nav.loadLines({"old0", "old1", "old2", "old3", "old4", "old5"});
        owner.nav.setCurrentIndex(4);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPlayList(file);
        QCOMPARE(list.sources(), sources);
        QCOMPARE(list.lastIndex, qint16(sources.size() - 1));
        QCOMPARE(list.currentIndex(), qint16(0));
        QCOMPARE(host.calls, (QStringList{"show:" + sources.first(), "fit"}));
        // Lines loaded from a playlist are not expanded, which is why "%DAY%.jpg" survives
        // unchanged.
        QVERIFY(host.expanded.isEmpty());
    }

    // When text is given, the file's content is not used.
    void givenTextWinsOverTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("list.txt");
        write(file, "from-file.jpg\r\n");
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPlayList(file, "one.jpg\r\ntwo.jpg\r\n");
        QCOMPARE(list.sources(), (QStringList{"one.jpg", "two.jpg"}));
    }

    void emptyTextLeavesTheListAlone_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing file") << "missing.txt" << QByteArray();
        QTest::newRow("empty file") << "empty.txt" << QByteArray("");
        QTest::newRow("empty one-time file") << "KorvaCM-Reflection_1.txt" << QByteArray("");
    }
    void emptyTextLeavesTheListAlone()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString file = dir.filePath(fileName);
        // QByteArray() is null but QByteArray("") is not, so only the missing-file row leaves the
        // file unwritten.
        if (!bytes.isNull())
            write(file, bytes);
        NavigatedList owner;
        const ContentList &list = owner.list;
        owner.nav.loadLines({"a.jpg", "b.jpg"});
        owner.nav.setCurrentIndex(1);
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPlayList(file);
        QCOMPARE(list.sources(), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(list.lastIndex, qint16(1));
        QCOMPARE(list.currentIndex(), qint16(1));
        QVERIFY(host.calls.isEmpty());
    }

    // A list is deleted after loading only when the hand-over prefix appears in its file name with
    // that exact letter case; a matching folder name does not count.
    void oneTimeListsAreDeleted_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("hand-over list") << "KorvaCM-Reflection_20260303.txt" << true;
        QTest::newRow("ordinary list") << "holiday.txt" << false;
        QTest::newRow("prefix in other letter case") << "korvacm-reflection_1.txt" << false;
        QTest::newRow("prefix in the folder only") << "KorvaCM-Reflection_dir/list.txt" << false;
    }
    void oneTimeListsAreDeleted()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        const QString file = dir.filePath(fileName);
        make(dir, {fileName}, "a.jpg\r\nb.jpg\r\n");
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPlayList(file);
        QCOMPARE(list.sources(), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(QFileInfo::exists(file), !deleted);
    }

    // 40000 lines go into slots from 0, so loading stops with slot 32767 holding "p32767.jpg".
    void aLongListStopsAtTheLimit()
    {
        QString text;
        for (int i = 0; i < 40000; ++i)
            text += QStringLiteral("p%1.jpg\r\n").arg(i);
        NavigatedList owner;
        const ContentList &list = owner.list;
        FakeListHost host{owner.nav};
        host.listSources(owner.nav).loadPlayList(QString(), text);
        QCOMPARE(list.lastIndex, qint16(ContentList::MaxLastIndex));
        QCOMPARE(list.upperBound(), ContentList::MaxLastIndex);
        QCOMPARE(list.at(32767).source, QStringLiteral("p32767.jpg"));
    }

    void copyFileCarriesTheCurrentEntryToAnotherWindow()
    {
        QTemporaryDir dir;
        make(dir, {"pics/b.jpg"});
        NavigatedList windowA, windowB;
        FakeListHost hostA{windowA.nav}, hostB{windowB.nav};
        // Both windows share one temporary folder, which is where the copy file lives.
        hostA.system.temp = hostB.system.temp = dir.path() + "/";
        const ContentList &listB = windowB.list;
        windowA.nav.loadLines({"x.jpg", dir.filePath("pics/b.jpg")});
        windowA.nav.setCurrentIndex(1);
        hostA.listSources(windowA.nav).copyCurrentToShare();
        // The copy file holds the current source as one CR LF-terminated UTF-8 line.
        QCOMPARE(read(dir.filePath("KorvaCM_Copy.txt")), (dir.filePath("pics/b.jpg") + "\r\n").toUtf8());

        ListSources &b = hostB.listSources(windowB.nav);
        QCOMPARE(b.copyFileText(), dir.filePath("pics/b.jpg"));
        // Pasting "." appends the copy file's source in the second window, after its empty slot 0.
        b.paste(".");
        QCOMPARE(listB.sources(), (QStringList{"", dir.filePath("pics/b.jpg")}));
        QCOMPARE(listB.currentIndex(), qint16(1));
    }

    void copyOverwritesAndCopiesWebAddresses()
    {
        QTemporaryDir dir;
        NavigatedList owner;
        FakeListHost host{owner.nav};
        // The same file name is produced whether or not the folder ends in "/".
        host.system.temp = dir.path(); // without a final "/"
        ListSources &sources = host.listSources(owner.nav);
        owner.nav.resetList("/first/long/name.jpg");
        sources.copyCurrentToShare();
        owner.nav.resetList("http://site/a.png");
        sources.copyCurrentToShare();
        // The second copy replaces the first, and no tail of the longer first path remains.
        QCOMPARE(read(dir.filePath("KorvaCM_Copy.txt")), QByteArray("http://site/a.png\r\n"));
    }

    void missingCopyFilePastesTheClipboard()
    {
        QTemporaryDir dir;
        make(dir, {"c.png"});
        NavigatedList owner;
        FakeListHost host{owner.nav};
        host.system.temp = dir.path() + "/";
        host.clipboard = dir.filePath("c.png");
        const ContentList &list = owner.list;
        ListSources &sources = host.listSources(owner.nav);
        // With no copy file the text is empty, so "." falls back to the clipboard.
        QCOMPARE(sources.copyFileText(), QString());
        sources.paste(QStringLiteral("."));
        QCOMPARE(list.sources(), (QStringList{"", dir.filePath("c.png")}));
    }

    // The temporary folder may be shared with other users: a copy file that is a link, or
    // that someone else owns, is neither written through nor read.
    void copyFileNeverFollowsALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("victim.txt");
        write(target, "precious\r\n");
        QVERIFY(QFile::link(target, dir.filePath("KorvaCM_Copy.txt")));
        NavigatedList owner;
        FakeListHost host{owner.nav};
        host.system.temp = dir.path() + "/";
        owner.nav.resetList("http://evil/a.jpg");
        ListSources &sources = host.listSources(owner.nav);
        sources.copyCurrentToShare();
        // Copying through the link must leave the link's target untouched.
        QCOMPARE(read(target), QByteArray("precious\r\n"));
        QCOMPARE(sources.copyFileText(), QString());
    }

    void copyFileOfAnotherUserIsLeftAlone()
    {
        // Only root may change a file's owner, so other runs skip this test.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString copy = dir.filePath("KorvaCM_Copy.txt");
        write(copy, "http://planted/a.jpg\r\n");
        // Hands the planted copy file to another user id.
        QCOMPARE(::chown(QFile::encodeName(copy).constData(), 65534, 65534), 0);
        NavigatedList owner;
        FakeListHost host{owner.nav};
        host.system.temp = dir.path() + "/";
        owner.nav.resetList("/mine.jpg");
        ListSources &sources = host.listSources(owner.nav);
        // A copy file owned by someone else reads as empty and is not overwritten.
        QCOMPARE(sources.copyFileText(), QString());
        sources.copyCurrentToShare();
        QCOMPARE(read(copy), QByteArray("http://planted/a.jpg\r\n"));
    }

    // Names are split at spaces, and quotes keep spaces inside one name; text that is one existing
    // file, spaces and all, gives empty text, a single missing name is kept, an unclosed quote
    // drops the rest and a trailing blank adds no entry.
    void sendToList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted name with spaces and a plain name")
            << "\"@/my pic.jpg\" @/b.jpg" << "@/my pic.jpg\r\n@/b.jpg";
        QTest::newRow("plain names") << "@/a.jpg @/b.jpg @/c.png" << "@/a.jpg\r\n@/b.jpg\r\n@/c.png";
        QTest::newRow("single existing file with spaces") << "@/my pic.jpg" << "";
        QTest::newRow("single existing file") << "@/b.jpg" << "";
        QTest::newRow("single missing name") << "@/none.jpg" << "@/none.jpg";
        QTest::newRow("unclosed quote keeps what came before") << "@/a.jpg \"@/open end.jpg" << "@/a.jpg";
        QTest::newRow("a one-letter last name is kept") << "@/a.jpg z" << "@/a.jpg\r\nz";
        QTest::newRow("trailing blank") << "@/a.jpg @/b.jpg " << "@/a.jpg\r\n@/b.jpg";
        QTest::newRow("empty text") << "" << "";
    }
    void sendToList()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        make(dir, {"my pic.jpg", "a.jpg", "b.jpg", "c.png"});
        QCOMPARE(ListSources::sendToFileList(at(dir, text)), at(dir, expected));
    }

    // How start-up uses it: the list is pasted, which appends each existing file.
    void sendToListFillsTheList()
    {
        QTemporaryDir dir;
        make(dir, {"my pic.jpg", "b.jpg"});
        NavigatedList owner;
        FakeListHost host{owner.nav};
        const ContentList &list = owner.list;
        owner.nav.startAppends();
        const QString names = ListSources::sendToFileList(at(dir, "\"@/my pic.jpg\" @/b.jpg"));
        // After startAppends the pasted names fill the list from slot 0, without the empty first
        // slot the other pastes keep.
        host.listSources(owner.nav).paste(names);
        QCOMPARE(list.sources(), at(dir, {"@/my pic.jpg", "@/b.jpg"}));
    }

    // The list other programs are handed: only the slots up to lastIndex, CR LF after each,
    // replacing what an earlier hand-over left; an unwritable folder still yields the path.
    void outputImagesWritesTheLiveSlots()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath("KorvaCM.tmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stale line that is longer than the new list\r\n");
        old.close();

        ContentList list;
        list.loadLines({"a.jpg", "b c.png", "left over.jpg"});
        // Lowering lastIndex to 1 leaves "left over.jpg" in its slot but outside the written list.
        list.lastIndex = 1;
        const QString path = list.outputImages(dir.path());
        QCOMPARE(path, dir.filePath("KorvaCM.tmp"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The older, longer content is fully replaced, not overwritten at the front.
        QCOMPARE(written.readAll(), QByteArray("a.jpg\r\nb c.png\r\n"));

        // For a folder that does not exist, the path is returned anyway.
        QCOMPARE(list.outputImages(dir.filePath("missing")), dir.filePath("missing/KorvaCM.tmp"));
    }
};

QTEST_GUILESS_MAIN(TestPlaylists)
#include "tst_playlists.moc"
