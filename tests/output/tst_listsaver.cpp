// Saving the content list as a playlist: where a typed name lands, what goes in the file, and
// that a failed save leaves the old file whole and says why.
#include "../content/FakeListHost.h"
#include "content/ContentList.h"
#include "content/ListSources.h"
#include "output/ListSaver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Loads the sources and marks the last one as the list's end; three sources, for example, give
// lastIndex 2. ListSaver only writes entries up to lastIndex.
void fill(ContentList &list, const QStringList &sources)
{
    list.loadLines(sources);
    list.lastIndex = qint16(sources.size() - 1);
}

// Returns "<missing>" when the file cannot be opened, so a vanished file fails the comparison
// distinctly from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestListSaver : public QObject {
    Q_OBJECT
private slots:
    // Typed names become .txt paths. The extension is the part after the last dot of the file
    // name, and it is removed wherever it occurs, so a.jpg.b.jpg loses both .jpg and becomes
    // a.b.txt. A name with no folder, or with only the root as its folder, goes into the default
    // folder; any other folder, relative or absolute, is kept.
    void targetPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::newRow("bare name goes to the default folder") << "holiday" << "/docs/Korva Dovodi/holiday.txt";
        QTest::newRow("its extension becomes .txt") << "holiday.m3u" << "/docs/Korva Dovodi/holiday.txt";
        QTest::newRow("the extension goes wherever it occurs") << "a.jpg.b.jpg" << "/docs/Korva Dovodi/a.b.txt";
        QTest::newRow("only the last dot's part is the extension") << "v1.2.list" << "/docs/Korva Dovodi/v1.2.txt";
        QTest::newRow("a full path keeps its folder") << "/data/lists/trip.jpg" << "/data/lists/trip.txt";
        QTest::newRow("a dot in the folder is not the extension") << "/data/v.1/trip" << "/data/v.1/trip.txt";
        QTest::newRow("a relative folder stays relative") << "sub/trip.txt" << "sub/trip.txt";
        QTest::newRow("the strip's resting dot") << "." << "/docs/Korva Dovodi/.txt";
        QTest::newRow("a root-only folder is no folder") << "/trip" << "/docs/Korva Dovodi/trip.txt";
        QTest::newRow("underscores and blanks kept") << "my trip_2" << "/docs/Korva Dovodi/my trip_2.txt";
    }
    // The default folder is passed in here, blank included, so the expected paths need no real
    // folder.
    void targetPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QCOMPARE(ListSaver::targetPath(typed, "/docs/Korva Dovodi"), target);
    }

    // Each entry is followed by CR LF. A first entry whose file name is korvacm.jpg in lower case
    // is dropped, but not one later in the list or one in another case. Text outside ASCII goes
    // out as UTF-8.
    void whatIsWritten_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("every entry, CR LF after each")
            << QStringList{"/p/a.jpg", "http://h/b.jpg", "/p/c d.png"} << QByteArray("/p/a.jpg\r\nhttp://h/b.jpg\r\n/p/c d.png\r\n");
        QTest::newRow("the splash picture first is left out")
            << QStringList{"http://site/korvacm.jpg", "/p/a.jpg", "/p/b.jpg"} << QByteArray("/p/a.jpg\r\n/p/b.jpg\r\n");
        QTest::newRow("the splash name is matched with its case")
            << QStringList{"http://site/KorvaCM.jpg", "/p/a.jpg"} << QByteArray("http://site/KorvaCM.jpg\r\n/p/a.jpg\r\n");
        QTest::newRow("the splash later in the list stays")
            << QStringList{"/p/a.jpg", "/x/korvacm.jpg"} << QByteArray("/p/a.jpg\r\n/x/korvacm.jpg\r\n");
        QTest::newRow("text outside ASCII as UTF-8")
            << QStringList{"/p/ä.jpg", "/p/日.jpg"} << QString("/p/ä.jpg\r\n/p/日.jpg\r\n").toUtf8();
    }
    void whatIsWritten()
    {
        QFETCH(QStringList, sources);
        QFETCH(QByteArray, text);
        ContentList list;
        fill(list, sources);
        QCOMPARE(ListSaver::listText(list), text);
    }

    // Three entries are loaded but lastIndex is 1, so only the first two are written.
    void entriesPastTheLastIndexAreNotSaved()
    {
        ContentList list;
        fill(list, {"/p/a.jpg", "/p/b.jpg", "/p/removed.jpg"});
        list.lastIndex = 1;
        QCOMPARE(ListSaver::listText(list), QByteArray("/p/a.jpg\r\n/p/b.jpg\r\n"));
    }

    // With a single entry, save returns TooShort before touching the disk, so the default folder
    // "lists" is never made.
    void aListOfOneIsNotSaved()
    {
        QTemporaryDir dir;
        ContentList list;
        fill(list, {"/p/a.jpg"});
        const ListSaver::Outcome outcome = ListSaver::save(list, "one", dir.filePath("lists"));
        QCOMPARE(outcome.kind, ListSaver::Outcome::Kind::TooShort);
        QVERIFY(!QFile::exists(dir.filePath("lists")));
    }

    // Saving a bare name into a folder that does not exist creates the folder, parents included,
    // and writes trip.txt there. Loading that file as a playlist through ListSources gives back
    // the same three sources in order.
    void theDefaultFolderIsMadeAndTheListReadsBack()
    {
        QTemporaryDir dir;
        NavigatedList saved;
        saved.nav.loadLines({"/p/a.jpg", "http://h/b.jpg", "/p/c.png"});
        const QString folder = dir.filePath("Documents/Korva Dovodi");
        const ListSaver::Outcome outcome = ListSaver::save(saved.list, "trip.m3u", folder);
        QCOMPARE(outcome.kind, ListSaver::Outcome::Kind::Saved);
        QCOMPARE(outcome.path, folder + "/trip.txt");

        NavigatedList loaded;
        FakeListHost host{loaded.nav};
        host.listSources(loaded.nav).loadPlayList(outcome.path);
        QCOMPARE(loaded.list.sources(), (QStringList{"/p/a.jpg", "http://h/b.jpg", "/p/c.png"}));
    }

    void aFailedSaveKeepsTheOldFileAndSaysWhy()
    {
        // Permission bits do not stop root, so the read-only folder would not make the save fail.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString folder = dir.filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        QFile old(folder + "/trip.txt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        // Mode 0555 forbids creating, removing or renaming entries in the folder, while the old
        // trip.txt stays in place.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        ContentList list;
        fill(list, {"/p/a.jpg", "/p/b.jpg"});
        // The typed full path takes precedence over the default folder, which is never made.
        // Permissions are restored right after this call and before any check, since a failing
        // QCOMPARE returns at once and the temporary folder must stay removable.
        const ListSaver::Outcome outcome = ListSaver::save(list, folder + "/trip", dir.filePath("unused"));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(outcome.kind, ListSaver::Outcome::Kind::Failed);
        QCOMPARE(outcome.error, EACCES);
        // The old text is intact, and no second file, such as a leftover temporary file, sits
        // beside it.
        QCOMPARE(readAll(folder + "/trip.txt"), QByteArray("old\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"trip.txt"});
        // The message starts with the error number and a colon, and ends with CR LF and a fixed
        // line.
        QVERIFY(ListSaver::failureMessage(outcome).startsWith(QString::number(EACCES) + ":"));
        QVERIFY(ListSaver::failureMessage(outcome).endsWith("\r\nError in saving list !"));
    }

    // Failures that hold for every user, root included.
    void failuresLeaveNothingBehind_data()
    {
        // ENOENT when the typed folder is missing; EISDIR when trip.txt is itself a folder, as
        // made below.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("error");
        QTest::newRow("the typed folder does not exist") << "nowhere/trip" << ENOENT;
        QTest::newRow("a folder holds the name") << "taken/trip" << EISDIR;
    }
    void failuresLeaveNothingBehind()
    {
        QFETCH(QString, typed);
        QFETCH(int, error);
        QTemporaryDir dir;
        // Made in every row, so that taken/trip.txt is a folder where the save wants to put its
        // file.
        QVERIFY(QDir().mkpath(dir.filePath("taken/trip.txt")));
        ContentList list;
        fill(list, {"/p/a.jpg", "/p/b.jpg"});
        const ListSaver::Outcome outcome = ListSaver::save(list, dir.filePath(typed), dir.filePath("docs"));
        QCOMPARE(outcome.kind, ListSaver::Outcome::Kind::Failed);
        QCOMPARE(outcome.error, error);
        // The full message is errno, a colon, strerror's text in the local 8-bit encoding, CR LF,
        // and then the fixed line.
        QCOMPARE(ListSaver::failureMessage(outcome),
                 QString::number(error) + ":" + QString::fromLocal8Bit(strerror(error)) + "\r\nError in saving list !");
        // The typed path names a folder, so the default folder "docs" must not be created.
        QVERIFY(!QFile::exists(dir.filePath("docs")));
        // No temporary file is left beside the target.
        QCOMPARE(QDir(dir.filePath("taken")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"trip.txt"});
    }
};

QTEST_GUILESS_MAIN(TestListSaver)
#include "tst_listsaver.moc"
