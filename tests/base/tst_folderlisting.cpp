// Reading a folder: the kind of each entry whatever type the file system gives for it, and the
// order names are put in.
#include "Fixture.h"
#include "base/FolderListing.h"

#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixture;

class TestFolderListing : public QObject {
    Q_OBJECT
private slots:
    // Some file systems give no type in the folder (DT_UNKNOWN), and a link's type says
    // nothing of its target: the kind must come out the same from a look-up.
    void kindWhateverTypeTheFolderGives_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("folderType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("mayBeFolder");
        QTest::newRow("file") << "a.jpg" << int(DT_REG) << int(FolderEntry::File) << false;
        QTest::newRow("folder") << "sub" << int(DT_DIR) << int(FolderEntry::Folder) << true;
        QTest::newRow("link to a file") << "file-link.jpg" << int(DT_LNK) << int(FolderEntry::File) << false;
        QTest::newRow("link to a folder") << "folder-link" << int(DT_LNK) << int(FolderEntry::LinkedFolder) << false;
        QTest::newRow("dangling link") << "gone.jpg" << int(DT_LNK) << int(FolderEntry::Special) << false;
        QTest::newRow("pipe") << "pipe.jpg" << int(DT_FIFO) << int(FolderEntry::Special) << false;
        QTest::newRow("missing name") << "none.jpg" << int(DT_UNKNOWN) << int(FolderEntry::Special) << false;
    }
    void kindWhateverTypeTheFolderGives()
    {
        QFETCH(QString, name);
        QFETCH(int, folderType);
        QFETCH(int, kind);
        QFETCH(bool, mayBeFolder);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "sub/"});
        QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("file-link.jpg")));
        QVERIFY(QFile::link(dir.filePath("sub"), dir.filePath("folder-link")));
        QVERIFY(QFile::link(dir.filePath("nothing"), dir.filePath("gone.jpg")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        const QByteArray raw = QFile::encodeName(name);
        for (const int type : {folderType, int(DT_UNKNOWN)}) {
            const FolderEntry entry(fd, raw.constData(), uchar(type));
            QCOMPARE(int(entry.kind()), kind);
            QCOMPARE(entry.mayBeFolder(), mayBeFolder);
            QCOMPARE(entry.rawName(), QByteArrayView(raw));
        }
        ::close(fd);
    }

    // The scan reads every entry but "." and ".." once, and stops when asked.
    void scanReadsEachEntryOnce()
    {
        QTemporaryDir dir;
        make(dir, {"a.jpg", ".hidden", "..double", "sub/inner.jpg"});
        QStringList seen;
        QVERIFY(scanFolder(dir.path(), [&](const FolderEntry &e) {
            seen << QFile::decodeName(e.rawName().toByteArray()) + (e.hidden() ? "!" : "");
            return true;
        }));
        seen.sort();
        QCOMPARE(seen, (QStringList{"..double!", ".hidden!", "a.jpg", "sub"}));
        int visits = 0;
        QVERIFY(scanFolder(dir.path(), [&](const FolderEntry &) { return ++visits < 2; }));
        QCOMPARE(visits, 2);
        QVERIFY(!scanFolder(dir.filePath("none"), [](const FolderEntry &) { return true; }));
        QVERIFY(!scanFolder(QString(), [](const FolderEntry &) { return true; }));
    }

    // By the case-folded name, code unit by code unit, then by the name itself: plain ASCII
    // names take a short way that must give the same order as the folded strings.
    void nameOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("letter case ignored, upper case first on a tie")
            << QStringList{"b", "B", "a", "A"} << QStringList{"A", "a", "B", "b"};
        QTest::newRow("underscore before letters of either case")
            << QStringList{"Zed", "_a", "apple", "[x"} << QStringList{"[x", "_a", "apple", "Zed"};
        QTest::newRow("a prefix comes first")
            << QStringList{"abc", "a", "AB"} << QStringList{"a", "AB", "abc"};
        QTest::newRow("digits by code, not by number")
            << QStringList{"p9", "p10", "p1"} << QStringList{"p1", "p10", "p9"};
        QTest::newRow("accented letters after ASCII, folded together")
            << QStringList{QString::fromUtf8("\u00e4pfel"), "Zebra", QString::fromUtf8("\u00c4pfel"), "apfel"}
            << QStringList{"apfel", "Zebra", QString::fromUtf8("\u00c4pfel"), QString::fromUtf8("\u00e4pfel")};
        QTest::newRow("Kelvin sign ties with k, then sorts by itself")
            << QStringList{"kb", QString::fromUtf8("\u212Aa"), "Ka", "ka"}
            << QStringList{"Ka", "ka", QString::fromUtf8("\u212Aa"), "kb"};
    }
    void nameOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ordered);
        FolderNames list;
        for (const QString &n : names)
            list.add(QFile::encodeName(n), FolderEntry::File);
        list.sort();
        QStringList got;
        for (qsizetype i = 0; i < list.size(); ++i) {
            QString appended = QStringLiteral("@");
            list.appendName(i, appended);
            QCOMPARE(appended, u'@' + list.name(i));
            QVERIFY(list.nameLengthBound(i) >= list.name(i).size());
            got << list.name(i);
        }
        QCOMPARE(got, ordered);

        // Only the first few in order: the same head, the rest dropped.
        FolderNames head;
        for (const QString &n : names)
            head.add(QFile::encodeName(n), FolderEntry::Folder, n.startsWith(u'a'));
        head.sortFirst(2);
        QCOMPARE(head.size(), 2);
        QCOMPARE(head.name(0), ordered[0]);
        QCOMPARE(head.name(1), ordered[1]);
        QCOMPARE(head.kind(1), FolderEntry::Folder);
        QCOMPARE(head.marked(0), ordered[0].startsWith(u'a'));
    }

    // More names than one sorting run, so the runs are merged.
    void longListsAreMergedInOrder()
    {
        FolderNames list;
        QStringList expected;
        for (int i = 9999; i >= 0; --i) {
            const QString name = (i % 3 ? QStringLiteral("P%1") : QStringLiteral("p%1")).arg(i, 5, 10, QLatin1Char('0'));
            list.add(name.toLatin1(), FolderEntry::File);
            expected.prepend(name);
        }
        list.sort();
        QCOMPARE(list.size(), expected.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            QCOMPARE(list.name(i), expected[i]);
    }
};

QTEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
