// The offline store on a private share: copies of shown web pictures, filing the list under
// a keyword, and the snapshot index.
#include "FilesBelow.h"
#include "Fakes.h"
#include "FakeWebClient.h"
#include "config/IniFile.h"
#include "config/MeetingPoints.h"
#include "web/Md5.h"
#include "web/OfflineStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the file's bytes, or the marker "(missing)" when it cannot be opened, so an absent file
// fails a byte comparison with a readable value.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Creates the parent folders first, because rows place files in folders such as "_offline" or
// "news" that do not exist yet; Truncate makes a rewrite replace the old bytes. QVERIFY records a
// failed open but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}


} // namespace

// Every test builds its store over the same fakes. init replaces the temporary folder and the web
// fake before each test function and each data row, so files and counted requests never carry
// over.
class TestOfflineStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeSettings settings;
    FakeSystemInfo system;
    FakeClock clock;
    // Requests are recorded in asked and answered from answers; an address with no answer, such as
    // gone.jpg below, acts as a failed download.
    FakeWebClient web;
    QString share;

    // Each call makes a new OfflineStore over the shared fakes, so only the files on the share
    // link one call to the next.
    OfflineStore store() { return OfflineStore(settings, system, clock, web); }

private slots:
    void init()
    {
        // Assigning a new QTemporaryDir destroys the previous one, which removes its folder, so
        // each row starts with an empty share.
        dir = std::make_unique<QTemporaryDir>();
        share = dir->filePath(QStringLiteral("share"));
        QDir().mkpath(share);
        settings.values = {{QLatin1String(Setting::Share), share}};
        // Resetting the fake empties asked, which offlineCopies counts as downloads.
        web = FakeWebClient();
        // Only these two addresses answer; any other fails.
        web.answers[QStringLiteral("http://pics.test/a/red.jpg")] = QStringLiteral("RED");
        web.answers[QStringLiteral("http://pics.test/b/blue.png")] = QStringLiteral("BLUE");
    }

    void offlineCopies_data()
    {
        // Each listed file is written with the bytes "OLD" before the call, so a later byte check
        // shows whether it was replaced.
        QTest::addColumn<QStringList>("present"); // files in the share before
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("files");  // files in the share after
        QTest::addColumn<int>("downloads");
        // Without a keyword the copy goes to "_offline" and takes the last segment of the address
        // as its name.
        QTest::newRow("no feed: into _offline") << QStringList{} << "http://pics.test/a/red.jpg" << ""
                                                << QStringList{"_offline/red.jpg"} << 1;
        // A copy already in "_offline" is left as it is: no request is made.
        QTest::newRow("already in _offline: not fetched again")
            << QStringList{"_offline/red.jpg"} << "http://pics.test/a/red.jpg" << "" << QStringList{"_offline/red.jpg"} << 0;
        QTest::newRow("feed: into the keyword's folder") << QStringList{} << "http://pics.test/b/blue.png" << "news"
                                                         << QStringList{"news/blue.png"} << 1;
        // Unlike "_offline", a keyword folder is refreshed each time: one request, and the byte
        // check in offlineCopies shows "OLD" replaced by "BLUE".
        QTest::newRow("feed picture shown again is fetched again")
            << QStringList{"news/blue.png"} << "http://pics.test/b/blue.png" << "news" << QStringList{"news/blue.png"} << 1;
        // The request is still made and counted, but no file is left behind.
        QTest::newRow("a failed download leaves nothing") << QStringList{} << "http://pics.test/gone.jpg" << ""
                                                          << QStringList{} << 1;
        // An address ending in a slash names no file, so nothing is requested.
        QTest::newRow("an address naming no file") << QStringList{} << "http://pics.test/a/" << "" << QStringList{} << 0;
        // The keyword is rejected before any request; offlineCopies also checks that no "outside"
        // folder appears beside the share.
        QTest::newRow("a keyword climbing out of the share") << QStringList{} << "http://pics.test/a/red.jpg"
                                                             << "../outside" << QStringList{} << 0;
    }
    void offlineCopies()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, address);
        QFETCH(QString, keyword);
        QFETCH(QStringList, files);
        QFETCH(int, downloads);
        for (const QString &f : present)
            writeFile(share + u'/' + f, "OLD");
        store().keepOfflineCopy(address, keyword);
        // The whole tree below the share is compared, so any extra file fails the row.
        QCOMPARE(filesBelow(share), files);
        QCOMPARE(web.asked.size(), downloads);
        // Bytes are checked only when a file was fetched; rows with no download or no resulting
        // file have nothing from the web to compare.
        if (downloads == 1 && !files.isEmpty())
            QCOMPARE(bytesOf(share + u'/' + files.first()), web.answers.value(address).toUtf8());
        // This is where share/../outside resolves, the target of the climbing keyword row.
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("outside"))));
    }

    // Local files keep their stem with a ".jpg" ending and their bytes unchanged, a "KPic_" prefix
    // is dropped, a missing source is skipped, and web addresses and the file starting with
    // "TESTBOX" get stamped names.
    void filingTheList()
    {
        const QString local = dir->filePath(QStringLiteral("local"));
        writeFile(local + QStringLiteral("/photo.png"), "PNGBYTES");
        writeFile(local + QStringLiteral("/KPic_snap.jpg"), "SNAP");
        writeFile(local + QStringLiteral("/TESTBOX-made.jpg"), "MINE");
        const QStringList sources{local + QStringLiteral("/photo.png"), local + QStringLiteral("/missing.jpg"),
                                  QStringLiteral("http://pics.test/a/red.jpg"), local + QStringLiteral("/KPic_snap.jpg"),
                                  QStringLiteral("http://pics.test/b/blue.png"), local + QStringLiteral("/TESTBOX-made.jpg")};
        // All in one second: the three stamped names must not replace one another.
        store().fileLocalContent(QStringLiteral("trip"), sources);
        // Stamped names follow the order of sources: red.jpg takes the plain stamp, blue.png "_2"
        // and TESTBOX-made.jpg "_3".
        const QString stamp = QStringLiteral("TESTBOX_20260303-093015");
        QCOMPARE(filesBelow(share), (QStringList{"trip/" + stamp + ".jpg", "trip/" + stamp + "_2.jpg",
                                                 "trip/" + stamp + "_3.jpg", "trip/photo.jpg", "trip/snap.jpg"}));
        // The ".png" source gets a ".jpg" ending with its bytes copied as they are.
        QCOMPARE(bytesOf(share + QStringLiteral("/trip/photo.jpg")), QByteArray("PNGBYTES"));
        QCOMPARE(bytesOf(share + QStringLiteral("/trip/snap.jpg")), QByteArray("SNAP"));
        QCOMPARE(bytesOf(share + "/trip/" + stamp + ".jpg"), QByteArray("RED"));
        QCOMPARE(bytesOf(share + "/trip/" + stamp + "_2.jpg"), QByteArray("BLUE"));
        QCOMPARE(bytesOf(share + "/trip/" + stamp + "_3.jpg"), QByteArray("MINE"));
        // Filed again a second later: new stamped names, the stems replaced in place.
        clock.at = clock.at.addSecs(1);
        store().fileLocalContent(QStringLiteral("trip"), {local + QStringLiteral("/photo.png")});
        // Only photo.png is filed again, so trip/photo.jpg is overwritten rather than joined by a
        // second copy, and the count stays at five.
        QCOMPARE(filesBelow(share).size(), 5);
    }

    // With an empty keyword the file lands at the share's root, its ending changed from ".gif" to
    // ".jpg".
    void filingWithoutAKeywordUsesTheShare()
    {
        const QString file = dir->filePath(QStringLiteral("pic.gif"));
        writeFile(file, "GIF");
        store().fileLocalContent(QString(), {file});
        QCOMPARE(filesBelow(share), QStringList{"pic.jpg"});
    }

    // Two files whose names differ only in case, in different folders, are indexed; their sizes,
    // 2047 and 1023 bytes, sit just under 2 and 1 kilobytes to test the rounding.
    void snapshotIndex()
    {
        const QString content = dir->filePath(QStringLiteral("content"));
        writeFile(content + QStringLiteral("/KPic_Page.jpg"), QByteArray(2047, 'x'));
        writeFile(content + QStringLiteral("/sub/kpic_page.jpg"), QByteArray(1023, 'y'));
        OfflineStore s = store();
        QVERIFY(s.storeContentKey(content, content + QStringLiteral("/KPic_Page.jpg")));
        QVERIFY(s.storeContentKey(content, content + QStringLiteral("/sub/kpic_page.jpg")));
        // A file that does not exist returns false and, as the later count of list lines shows,
        // adds no line.
        QVERIFY(!s.storeContentKey(content, content + QStringLiteral("/vanished.jpg")));

        // Names differing only in case share one key; the later snapshot's time wins.
        const QString key = md5Hex(QStringLiteral("kpic_page"));
        // The key is the MD5 hex of the lower-cased name without folder or ending, so
        // "/x/KPic_Page.jpg" gives md5Hex("kpic_page").
        QCOMPARE(OfflineStore::contentKey(QStringLiteral("/x/KPic_Page.jpg")), key);
        IniFile ini;
        ini.setFileName(content + u'/' + QLatin1String(LocalFile::KeywordStoreIni));
        QStringList keys, values;
        // Both stores wrote the same key, so the section holds it once.
        QVERIFY(ini.readSection(QStringLiteral("Content.Web"), keys, values));
        QCOMPARE(keys, QStringList{key});

        // The list gains one line per successful store; with CRLF endings, splitting on '\n'
        // leaves an empty last piece, giving three.
        const QList<QByteArray> lines = bytesOf(content + u'/' + QLatin1String(LocalFile::KeywordStoreList)).split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty rest
        for (int i = 0; i < 2; ++i) {
            QVERIFY(lines[i].endsWith('\r'));
            // Fields are tab-separated; only the second, third and fifth are checked: the computer
            // name, the key and the size.
            const QList<QByteArray> fields = lines[i].chopped(1).split('\t');
            QCOMPARE(fields.size(), 5);
            QCOMPARE(fields[1], QByteArray("TESTBOX"));
            QCOMPARE(fields[2], key.toLatin1());
            // 2047 / 1024 gives 1 and 1023 / 1024 gives 0.
            QCOMPARE(fields[4], QByteArray(i == 0 ? "1" : "0")); // whole kilobytes, rounded down
        }
    }

    void snapshotIndexThatCannotBeWrittenLeavesTheLogAlone()
    {
        const QString file = dir->filePath(QStringLiteral("KPic_a.jpg"));
        writeFile(file, "x");
        // The content folder is a file: neither the index nor the log can be written.
        const QString notAFolder = dir->filePath(QStringLiteral("plain"));
        writeFile(notAFolder, "file");
        QVERIFY(!store().storeContentKey(notAFolder, file));
        // The plain file still holds "file", so nothing was appended to or written over it.
        QCOMPARE(bytesOf(notAFolder), QByteArray("file"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOfflineStore)
#include "tst_offlinestore.moc"
