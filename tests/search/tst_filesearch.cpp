// The recursive file search: wildcard rules, what is entered and matched, and the records.
#include "Fixture.h"
#include "base/EventPump.h"
#include "search/FileSearch.h"
#include "base/NameMatcher.h"

#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace fixture;

namespace {
// Joins each record's folder and file name with '/', giving paths comparable with those at()
// builds from "@/" names.
QStringList paths(const QList<FoundFile> &found)
{
    QStringList out;
    for (const FoundFile &f : found)
        out << f.folder + u'/' + f.fileName;
    return out;
}

// Every counter starts at -1 to show searchFiles writes it; a count that differs from the record
// count, or a nonzero time, on these small trees only warns, it does not fail the test.
QList<FoundFile> search(const QString &folder, const QString &pattern, bool files = true,
                        bool folders = false, bool recurse = true)
{
    qint32 count = -1, examined = -1, seconds = -1;
    const QList<FoundFile> found = searchFiles(folder, pattern, count, examined, seconds, files, folders, recurse);
    if (count != found.size() || seconds != 0)
        qWarning("count %d for %lld records, %d seconds", count, qlonglong(found.size()), seconds);
    return found;
}
} // namespace

class TestFileSearch : public QObject {
    Q_OBJECT
private slots:
    // Rows cover: case folding beyond ASCII, a star that must backtrack, '?' needing exactly one
    // character, ';' separating patterns with leading blanks skipped, an empty text matching
    // nothing, and a backslash taken literally.
    void wildcards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<bool>("match");
        QTest::newRow("star and extension") << "cat.jpg" << "*.jpg" << true;
        QTest::newRow("letter case ignored") << "CAT.JPG" << "*.jpg" << true;
        QTest::newRow("other extension") << "cat.png" << "*.jpg" << false;
        QTest::newRow("longer extension") << "cat.jpeg" << "*.jpg" << false;
        QTest::newRow("extension must end the name") << "cat.jpg.txt" << "*.jpg" << false;
        QTest::newRow("star matches nothing too") << ".jpg" << "*.jpg" << true;
        QTest::newRow("star in the middle") << "my cat.jpg" << "*cat*" << true;
        QTest::newRow("star backs up") << "abcabd" << "*abd" << true;
        QTest::newRow("question mark is one character") << "a.jpg" << "?.jpg" << true;
        QTest::newRow("question mark needs a character") << ".jpg" << "?.jpg" << false;
        QTest::newRow("question mark at the end needs one") << "cat.jp" << "cat.jp?" << false;
        QTest::newRow("several patterns, second matches") << "cat.png" << "*.jpg;*.png" << true;
        QTest::newRow("blanks before a pattern skipped") << "cat.png" << "*.jpg; *.png" << true;
        QTest::newRow("several patterns, none matches") << "cat.gif" << "*.jpg;*.png" << false;
        // "*.*" alone matches any name, even one without a dot, but inside a list it needs a dot.
        QTest::newRow("star-dot-star matches a name without dot") << "README" << "*.*" << true;
        QTest::newRow("star-dot needs a dot in a list") << "README" << "x;*.*" << false;
        QTest::newRow("star alone") << "anything" << "*" << true;
        QTest::newRow("exact name") << "Cat.jpg" << "cat.JPG" << true;
        QTest::newRow("empty pattern text") << "cat.jpg" << "" << false;
        QTest::newRow("non-ASCII letters fold") << QString::fromUtf8("ÄPFEL.jpg") << QString::fromUtf8("äpfel*") << true;
        QTest::newRow("backslash is literal") << "a\\b.jpg" << "a\\*" << true;
        // The Kelvin sign folds to a plain 'k' whether it is in the name or in the pattern.
        QTest::newRow("Kelvin sign in a name folds to k") << QString::fromUtf8("\u212Aite.jpg") << "kite.*" << true;
        QTest::newRow("Kelvin sign in a pattern folds to k") << "KITE.jpg" << QString::fromUtf8("\u212A*") << true;
        QTest::newRow("non-ASCII name, ASCII pattern, no match") << QString::fromUtf8("caf\u00e9.jpg") << "*.png" << false;
        QTest::newRow("non-ASCII name, question mark for the letter") << QString::fromUtf8("caf\u00e9.jpg") << "caf?.JPG" << true;
        // '[' and '{' differ only in the bit that separates upper-case from lower-case ASCII
        // letters, so this row shows folding is applied to letters only.
        QTest::newRow("ASCII pattern letters fold only to letters") << "cat[1].jpg" << "CAT{1}.jpg" << false;
    }
    void wildcards()
    {
        QFETCH(QString, name);
        QFETCH(QString, patterns);
        QFETCH(bool, match);
        const NameMatcher matcher(patterns);
        QCOMPARE(matcher.matches(name), match);
        // A name as the file system gives it is matched the same way.
        QCOMPARE(matcher.matches(QByteArrayView(name.toUtf8())), match);
    }

    // Names starting with a dot are skipped, both as files and as folders to enter; within a
    // folder, entries come in name order ignoring case (A.jpg before b.jpg), and a folder's
    // contents are listed at that folder's place.
    void dotNamesAndDepthFirstOrder()
    {
        QTemporaryDir dir;
        make(dir, {"b.jpg", "A.jpg", ".hidden.jpg", "m/c.jpg", "m/.d.jpg", "m/n/e.jpg",
                   ".git/f.jpg", "m/.cache/g.jpg", "z.jpg"});
        QCOMPARE(paths(search(dir.path(), "*.jpg")),
                 at(dir, {"@/A.jpg", "@/b.jpg", "@/m/c.jpg", "@/m/n/e.jpg", "@/z.jpg"}));
        // A trailing slash on the folder is accepted, and with recursion off only the top folder
        // is listed.
        QCOMPARE(paths(search(dir.path() + "/", "*.jpg", true, false, false)),
                 at(dir, {"@/A.jpg", "@/b.jpg", "@/z.jpg"}));
    }

    // A pattern without '*' is wrapped: a plain word becomes *word*, so it matches anywhere, while
    // one with a dot only gets a leading star, so "cat.jpg" must end the name and wildcat.jpg.bak
    // is left out.
    void patternWithoutStarIsWrapped_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("word: anywhere in the name") << "cat" << QStringList{"@/bobcat.png", "@/cat.jpg", "@/my cats.jpg", "@/wildcat.jpg", "@/wildcat.jpg.bak"};
        QTest::newRow("dotted: at the end of the name") << "cat.jpg" << QStringList{"@/cat.jpg", "@/wildcat.jpg"};
        QTest::newRow("question mark alone is wrapped too") << "c?t" << QStringList{"@/bobcat.png", "@/cat.jpg", "@/my cats.jpg", "@/wildcat.jpg", "@/wildcat.jpg.bak"};
        // With a star the pattern is used unchanged, so "cat*" only matches names that begin with
        // "cat".
        QTest::newRow("star keeps the pattern as it is") << "cat*" << QStringList{"@/cat.jpg"};
    }
    void patternWithoutStarIsWrapped()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        make(dir, {"cat.jpg", "my cats.jpg", "bobcat.png", "dog.jpg", "wildcat.jpg", "wildcat.jpg.bak"});
        QCOMPARE(paths(search(dir.path(), pattern)), at(dir, found));
    }

    // Searching files and folders gives six records: the pics folder first, then its entries in
    // name order, each file with its own folder path and a Folder/DIR or extension/FILE kind.
    void records()
    {
        QTemporaryDir dir;
        make(dir, {"pics/"});
        write(dir.filePath("pics/big.jpg"), QByteArray(1536, 'x'));     // 1.5 KB
        write(dir.filePath("pics/small.jpg"), QByteArray(511, 'x'));    // under half a KB
        write(dir.filePath("pics/long.abcdefghijklmnopq"), "x");
        write(dir.filePath("pics/noext"), "x");
        make(dir, {"pics/sub.folder/"});
        // A fixed modification time, so the read-back value can be compared exactly.
        const QDateTime stamp(QDate(2025, 6, 1), QTime(12, 30, 0));
        QFile f(dir.filePath("pics/big.jpg"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();

        const QList<FoundFile> found = search(dir.path(), "*", true, true, true);
        QCOMPARE(found.size(), 6);
        const FoundFile &folder = found[0];
        QCOMPARE(folder.fileName, QStringLiteral("pics"));
        QCOMPARE(folder.fileType(), QStringLiteral("Folder"));
        QCOMPARE(folder.entryKind(), QStringLiteral("DIR"));
        QCOMPARE(folder.folder, dir.path());
        // Folder records have size 0 and no valid modification time.
        QCOMPARE(folder.readDetails().sizeKb, 0);
        QVERIFY(!folder.readDetails().modified.isValid());
        const FoundFile &big = found[1];
        QCOMPARE(big.fileName, QStringLiteral("big.jpg"));
        QCOMPARE(big.fileType(), QStringLiteral("jpg"));
        QCOMPARE(big.folder, dir.filePath("pics"));
        QCOMPARE(big.entryKind(), QStringLiteral("FILE"));
        // Sizes are rounded to whole KB: 1536 bytes is 1.5 KB and gives 2, while 511 bytes is just
        // under 0.5 KB and gives 0.
        QCOMPARE(big.readDetails().sizeKb, 2);
        QCOMPARE(big.readDetails().modified, stamp);
        // The 17-letter extension is cut to its first 15 characters; a name without a dot has an
        // empty type.
        QCOMPARE(found[2].fileType(), QStringLiteral("abcdefghijklmno"));
        QCOMPARE(found[3].fileType(), QString());
        QCOMPARE(found[4].fileName, QStringLiteral("small.jpg"));
        QCOMPARE(found[4].readDetails().sizeKb, 0);
        QCOMPARE(found[5].fileName, QStringLiteral("sub.folder"));
        // A folder's type is "Folder" even when its name has a dot.
        QCOMPARE(found[5].fileType(), QStringLiteral("Folder"));

        // Details are read when asked: a file gone since the search has none.
        QVERIFY(QFile::remove(dir.filePath("pics/big.jpg")));
        // readDetails reads the file system on each call, so a file removed after the search
        // reports size 0 and no time.
        QCOMPARE(big.readDetails().sizeKb, 0);
        QVERIFY(!big.readDetails().modified.isValid());
        // A link to a file gives the details of its file.
        QVERIFY(QFile::link(dir.filePath("pics/long.abcdefghijklmnopq"), dir.filePath("pics/link.jpg")));
        // The link's target grows to 4096 bytes after the link is made; the 4 KB result shows the
        // details come from the target, not the link.
        write(dir.filePath("pics/long.abcdefghijklmnopq"), QByteArray(4096, 'x'));
        const QList<FoundFile> linked = search(dir.filePath("pics"), "link.jpg", true, false, false);
        QCOMPARE(linked.size(), 1);
        QCOMPARE(linked[0].readDetails().sizeKb, 4);
    }

    // A search that needs only the first few records stops there, with the same first records.
    void mostRecords_data()
    {
        // The limit ends the search after that many records: 0 gives none and -1 means no limit;
        // in m, the folder n sits between b.jpg and z.jpg, so a limit of 3 ends inside m/n.
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"@/a.jpg", "@/m/b.jpg", "@/m/n/c.jpg", "@/m/z.jpg", "@/z.jpg"};
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("one") << 1 << all.mid(0, 1);
        QTest::newRow("ends inside a sub-folder") << 3 << all.mid(0, 3);
        QTest::newRow("exactly all") << 5 << all;
        QTest::newRow("more than there are") << 9 << all;
        QTest::newRow("no limit") << -1 << all;
    }
    void mostRecords()
    {
        QFETCH(int, most);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        make(dir, {"z.jpg", "a.jpg", "m/z.jpg", "m/b.jpg", "m/n/c.jpg", "m/n/skip.png"});
        qint32 count = -1, examined = -1, seconds = -1;
        const QList<FoundFile> records = searchFiles(dir.path(), "*.jpg", count, examined, seconds, true, false, true, most);
        QCOMPARE(paths(records), at(dir, found));
        // The count is the number of records returned, not every match in the tree.
        QCOMPARE(count, qint32(found.size()));
    }

    void countsAndFoldersOnly()
    {
        QTemporaryDir dir;
        make(dir, {"a.jpg", "b.png", "cats/c.jpg", ".cats/d.jpg", "cats/x/"});
        qint32 count = -1, examined = -1, seconds = -1;
        // With files off and folders on, the wrapped pattern "*cat*" matches only the folder cats;
        // .cats is counted as examined but not entered, so d.jpg is never looked at.
        const QList<FoundFile> found = searchFiles(dir.path(), "cat", count, examined, seconds, false, true, true);
        QCOMPARE(paths(found), at(dir, QStringList{"@/cats"}));
        QCOMPARE(count, 1);
        // a.jpg, b.png, cats, .cats, and inside cats: c.jpg, x
        QCOMPARE(examined, 6);
        QCOMPARE(seconds, 0);
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("folder");
        // Each folder is expanded with at() except the empty name, which is passed as it is.
        QTest::newRow("missing folder") << "@/none";
        QTest::newRow("empty folder name") << "";
        QTest::newRow("a file, not a folder") << "@/a.jpg";
        QTest::newRow("unreadable folder") << "@/locked";
    }
    void nothingFound()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "locked/b.jpg"});
        // Removing every permission makes "locked" unreadable; they are given back before any
        // check or skip so the temporary folder can still be deleted.
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::Permissions());
        qint32 count = -1, examined = -1, seconds = -1;
        const QList<FoundFile> found = searchFiles(folder.isEmpty() ? folder : at(dir, folder), "*.jpg",
                                                   count, examined, seconds, true, false, true);
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A root process ignores these permission bits, so the unreadable row can't be tested
        // there.
        if (folder == "@/locked" && ::geteuid() == 0)
            QSKIP("root reads every folder");
        QVERIFY(found.isEmpty());
        QCOMPARE(count, 0);
    }

    // A link back up the tree must not make the search go round for ever; a link to a file
    // is a file; a dangling link and a pipe are no pictures.
    void linksAndSpecialFiles()
    {
        QTemporaryDir dir;
        make(dir, {"top/a.jpg", "top/inner/b.jpg", "elsewhere/c.jpg"});
        // "loop" points back at top, so entering linked folders would recurse without end.
        QVERIFY(QFile::link(dir.filePath("top"), dir.filePath("top/inner/loop")));
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("top/linked")));
        QVERIFY(QFile::link(dir.filePath("elsewhere/c.jpg"), dir.filePath("top/link.jpg")));
        QVERIFY(QFile::link(dir.filePath("gone.jpg"), dir.filePath("top/dangling.jpg")));
        // A named pipe with a picture name; it is not a regular file and must not be reported.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("top/pipe.jpg")).constData(), 0600), 0);
        // Only the real files and the link to a file are found; c.jpg through the linked folder
        // and the dangling link are not.
        QCOMPARE(paths(search(dir.filePath("top"), "*.jpg")),
                 at(dir, {"@/top/a.jpg", "@/top/inner/b.jpg", "@/top/link.jpg"}));
        // A linked folder is still reported as a folder, just not entered.
        QCOMPARE(paths(search(dir.filePath("top"), "l*", false, true, true)),
                 at(dir, {"@/top/inner/loop", "@/top/linked"}));
    }

    // Window events run while the search works, not only once it is over.
    void eventsRunDuringTheSearch()
    {
        QTemporaryDir dir;
        make(dir, {"a/1.jpg", "a/2.jpg", "b/3.jpg"});
        bool ran = false;
        // The zero-delay timer can only fire if events are processed; ran is checked right after
        // search() returns, with no event loop in between, so it must have been set during the
        // search.
        QTimer::singleShot(0, this, [&] { ran = true; });
        // An interval of 0 lets the pump process events at every chance; it is set back to 30 ms
        // afterwards so later tests run with that value.
        EventPump::setIntervalMs(0);
        search(dir.path(), "*.jpg");
        EventPump::setIntervalMs(30);
        QVERIFY(ran);
    }
};

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
