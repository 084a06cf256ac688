// Path splitters, lookups on disk, the web-address test, whole-file reading and logToFile.
#include "Fixture.h"
#include "base/FileHelpers.h"

#include <QTest>

#include <sys/stat.h>

using namespace fixture;
using namespace FileHelpers;

// Each slot ending in _data adds named rows, and QtTest runs the slot of the same name once per
// row, reading its columns with QFETCH.
class TestFileHelpers : public QObject {
    Q_OBJECT
private slots:
    void splitters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bare");
        QTest::addColumn<QString>("folder");
        QTest::newRow("ordinary") << "/pics/Cat.JPG" << ".JPG" << "Cat.JPG" << "Cat" << "/pics";
        // Only the last extension is reported, yet the bare name is "a": asking for the name
        // without extension removes ".jpg" twice here.
        QTest::newRow("repeated extension removed twice") << "/p/a.jpg.jpg" << ".jpg" << "a.jpg.jpg" << "a" << "/p";
        // The extension runs from the last dot in the whole path, not just in the name, so a dot
        // in a folder gives ".pics/cat" while the bare name stays "cat".
        QTest::newRow("dot only in a folder") << "/my.pics/cat" << ".pics/cat" << "cat" << "cat" << "/my.pics";
        QTest::newRow("no dot, no folder") << "cat" << "" << "cat" << "cat" << "";
        QTest::newRow("backslash is an ordinary character") << "/p/a\\b.gif" << ".gif" << "a\\b.gif" << "a\\b" << "/p";
        // The root folder comes back as "/" rather than as an empty string.
        QTest::newRow("a name in the root has the root as its folder") << "/x.png" << ".png" << "x.png" << "x" << "/";
        // With a final slash the name is empty and the folder is the path with that slash dropped.
        QTest::newRow("folder with final slash") << "/p/q/" << "" << "" << "" << "/p/q";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
        // A web address splits like a local path, at its last slash.
        QTest::newRow("web address") << "http://site/x/y.gif" << ".gif" << "y.gif" << "y" << "http://site/x";
    }
    void splitters()
    {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QFETCH(QString, name);
        QFETCH(QString, bare);
        QFETCH(QString, folder);
        QCOMPARE(fileExtension(path), ext);
        QCOMPARE(fileNameOnly(path), name);
        // The second argument asks for the name without its extension, which fills the "bare"
        // column.
        QCOMPARE(fileNameOnly(path, true), bare);
        QCOMPARE(filePathOnly(path), folder);
    }

    void isUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("url");
        QTest::newRow("http") << "http://a/b.jpg" << true;
        QTest::newRow("https") << "https://a/b.jpg" << true;
        QTest::newRow("ftp") << "ftp://a/b.jpg" << true;
        // The scheme may appear anywhere in the text, not only at its start.
        QTest::newRow("anywhere in the text") << "see http://a" << true;
        // The scheme is matched with its letter case, so capitals do not count.
        QTest::newRow("capital scheme") << "HTTP://a/b.jpg" << false;
        QTest::newRow("local path") << "/pics/a.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isUrl()
    {
        QFETCH(QString, text);
        QFETCH(bool, url);
        QCOMPARE(FileHelpers::isUrl(text), url);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fileFound");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("folderExists");
        // Here fileFound counts hidden entries and fileExists does not, while neither counts a
        // folder.
        QTest::newRow("file") << "@/a.jpg" << true << true << false;
        QTest::newRow("hidden file") << "@/.h.jpg" << true << false << false;
        QTest::newRow("folder") << "@/sub" << false << false << true;
        QTest::newRow("folder with final slash") << "@/sub/" << false << false << true;
        // A final slash is taken as a folder even when nothing with that name is on disk.
        QTest::newRow("missing folder with final slash") << "@/none/" << false << false << true;
        QTest::newRow("missing") << "@/none.jpg" << false << false << false;
        QTest::newRow("wildcard matching a file") << "@/*.jpg" << true << true << false;
        QTest::newRow("wildcard matching only a hidden file") << "@/.h*" << true << false << false;
        QTest::newRow("wildcard matching only a folder") << "@/su?" << false << false << true;
        QTest::newRow("wildcard matching nothing") << "@/*.gif" << false << false << false;
        // A pipe is neither a file nor a folder, whether named outright or matched by a wildcard.
        QTest::newRow("wildcard matching only a pipe") << "@/pip?" << false << false << false;
        QTest::newRow("pipe") << "@/pipe" << false << false << false;
        QTest::newRow("blank name") << "  " << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(bool, fileFound);
        QFETCH(bool, fileExists);
        QFETCH(bool, folderExists);
        QTemporaryDir dir;
        // The entries the rows expect: a file, a hidden file and the folder "sub".
        make(dir, {"a.jpg", ".h.jpg", "sub/"});
        // Makes a named pipe with read and write for the owner only; mkfifo gives 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        const QString n = at(dir, name);
        QCOMPARE(FileHelpers::fileFound(n), fileFound);
        QCOMPARE(FileHelpers::fileExists(n), fileExists);
        QCOMPARE(FileHelpers::folderExists(n), folderExists);
    }

    void loadFromFile()
    {
        QTemporaryDir dir;
        // UTF-8 bytes with Windows line ends: loadFromFile must decode them as UTF-8 and keep each
        // \r\n as it is.
        write(dir.filePath("t.txt"), "gr\xc3\xbc\xc3\x9f\r\nzwei\r\n");
        QCOMPARE(FileHelpers::loadFromFile(dir.filePath("t.txt")), QString::fromUtf8("grüß\r\nzwei\r\n"));
        // A missing file, a folder and an empty path each give a null QString.
        QCOMPARE(FileHelpers::loadFromFile(dir.filePath("missing.txt")), QString());
        QCOMPARE(FileHelpers::loadFromFile(dir.path()), QString());
        QCOMPARE(FileHelpers::loadFromFile(QString()), QString());
        // A pipe nobody writes to must not block the window.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        QCOMPARE(FileHelpers::loadFromFile(dir.filePath("pipe")), QString());
    }

    void logToFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("log.txt");
        // With false each call appends its text, and each line ends in \r\n.
        FileHelpers::logToFile(file, "one", false);
        FileHelpers::logToFile(file, "two", false);
        QCOMPARE(read(file), QByteArray("one\r\ntwo\r\n"));
        // With true the file is replaced, so only the last line is left.
        FileHelpers::logToFile(file, "only", true);
        QCOMPARE(read(file), QByteArray("only\r\n"));
        FileHelpers::logToFile(dir.filePath("no/such/folder/log.txt"), "lost", false); // ignored quietly
        // Missing folders are not created to hold the log.
        QVERIFY(!QFileInfo::exists(dir.filePath("no/such/folder/log.txt")));
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"

