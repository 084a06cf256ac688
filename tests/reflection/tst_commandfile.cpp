// What a command file means, and how an untrusted one is read.
#include "reflection/CommandFile.h"

#include "Fixture.h"
#include "platform/AtomicFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Kind = MirrorCommand::Kind;
// Makes MirrorCommand usable as a QTest data column.
Q_DECLARE_METATYPE(MirrorCommand)

namespace {

// Code and shift default to zero, so rows for kinds other than Key expect zero in both.
MirrorCommand cmd(Kind kind, const QString &text = QString(), qint16 code = 0, qint16 shift = 0)
{
    return {kind, text, code, shift};
}

// Sets the file's modification time to the second and nanosecond given.
void setTime(const QString &path, qint64 seconds, long nanoseconds)
{
    // utimensat takes access time then modification time, both set here, with nanoseconds so the
    // stamp test can differ below one second.
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    // QCOMPARE returns only from this helper on failure, so the calling test carries on after the
    // failure is recorded.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

class TestCommandFile : public QObject {
    Q_OBJECT
private slots:
    // Each row gives raw text and the command it means, with rows showing which rule wins when
    // several could apply, such as @ before a picture address.
    void rulesInTheirOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MirrorCommand>("expected");
        QTest::newRow("keyword") << "@news" << cmd(Kind::Keyword, "news");
        QTest::newRow("keyword before picture") << "@http://h/a.jpg" << cmd(Kind::Keyword, "http://h/a.jpg");
        // A trailing line break is not part of the keyword.
        QTest::newRow("keyword with line break") << "@news\r\n" << cmd(Kind::Keyword, "news");
        QTest::newRow("channel") << ".3" << cmd(Kind::Channel, ".3");
        // CLIPBOARD, in any case, must be followed by a line break, and the text comes after it,
        // e.g. Clipboard\r\nXYtext gives text, while bare line feeds work too.
        QTest::newRow("clipboard") << "CLIPBOARD\r\n\r\nhello" << cmd(Kind::Clipboard, "hello");
        QTest::newRow("clipboard lower case, two lines")
            << "clipboard\r\n\r\nhello\r\nworld" << cmd(Kind::Clipboard, "hello\r\nworld");
        QTest::newRow("clipboard empty") << "CLIPBOARD\r\n" << cmd(Kind::Clipboard, "");
        QTest::newRow("clipboard skips any two characters") << "Clipboard\r\nXYtext" << cmd(Kind::Clipboard, "text");
        QTest::newRow("clipboard with line feeds") << "CLIPBOARD\n\nhi" << cmd(Kind::Clipboard, "hi");
        QTest::newRow("clipboard needs its line break") << "CLIPBOARDhi" << cmd(Kind::Nothing);
        // Pictures are recognised by their ending in any case, blanks in the path allowed, and
        // several lines stay together in one Paste.
        QTest::newRow("picture") << "/p/a b.jpg" << cmd(Kind::Paste, "/p/a b.jpg");
        QTest::newRow("picture upper case") << "/p/A.JPG" << cmd(Kind::Paste, "/p/A.JPG");
        QTest::newRow("picture with line break") << "/p/a.png\n" << cmd(Kind::Paste, "/p/a.png");
        QTest::newRow("gif") << "/p/a.gif" << cmd(Kind::Paste, "/p/a.gif");
        QTest::newRow("address") << "http://127.0.0.1/x" << cmd(Kind::Paste, "http://127.0.0.1/x");
        QTest::newRow("list") << "/p/a.jpg\r\n/p/b.jpg" << cmd(Kind::Paste, "/p/a.jpg\r\n/p/b.jpg");
        // A .bmp ending matches no rule.
        QTest::newRow("bmp is no picture here") << "/p/a.bmp" << cmd(Kind::Nothing);
        // The exact own name, optionally followed by CR LF, means Echo; another case does not.
        QTest::newRow("own name") << "TESTBOX" << cmd(Kind::Echo);
        QTest::newRow("own name with CR LF") << "TESTBOX\r\n" << cmd(Kind::Echo);
        QTest::newRow("name is case-sensitive") << "testbox" << cmd(Kind::Nothing);
        // A number is a key code and an optional second field the shift, blanks around fields and
        // fields after the second being ignored.
        QTest::newRow("key") << "39" << cmd(Kind::Key, {}, 39, 0);
        QTest::newRow("key with ctrl") << "87,2" << cmd(Kind::Key, {}, 87, 2);
        QTest::newRow("key with blanks and break") << " 65 , 4 \r\n" << cmd(Kind::Key, {}, 65, 4);
        QTest::newRow("fields after the second") << "65,1,junk" << cmd(Kind::Key, {}, 65, 1);
        QTest::newRow("shift not a number") << "65,word" << cmd(Kind::Nothing);
        // Both numbers must fit in qint16: 70000 and 40000 are beyond 32767, and 65.5 is not
        // whole.
        QTest::newRow("code beyond 16 bits") << "70000" << cmd(Kind::Nothing);
        QTest::newRow("shift beyond 16 bits") << "65,40000" << cmd(Kind::Nothing);
        QTest::newRow("not whole") << "65.5" << cmd(Kind::Nothing);
        QTest::newRow("empty") << "" << cmd(Kind::Nothing);
        // Text only partly matching a rule, like a picture or number followed by a semicolon,
        // means Nothing.
        QTest::newRow("shell substitution") << "$(touch /tmp/owned)" << cmd(Kind::Nothing);
        QTest::newRow("shell after a picture") << "a.jpg; rm -rf ~" << cmd(Kind::Nothing);
        QTest::newRow("shell after a number") << "39;reboot" << cmd(Kind::Nothing);
    }
    void rulesInTheirOrder()
    {
        QFETCH(QString, text);
        QFETCH(MirrorCommand, expected);
        // TESTBOX is the own name that the Echo rows compare against.
        const MirrorCommand got = CommandFile::interpret(text, QStringLiteral("TESTBOX"));
        QCOMPARE(int(got.kind), int(expected.kind));
        QCOMPARE(got.text, expected.text);
        QCOMPARE(got.keyCode, expected.keyCode);
        QCOMPARE(got.shift, expected.shift);
    }

    // Each row gives the bytes on disk and whether reading them is refused.
    void untrustedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("refused");
        QTest::newRow("text") << QByteArray("39,2") << false;
        QTest::newRow("utf-8 path") << QByteArray("/p/Bäume.jpg") << false;
        // Exactly MaxBytes is still read; one byte more is refused.
        QTest::newRow("largest allowed") << QByteArray(CommandFile::MaxBytes, 'a') << false;
        QTest::newRow("one byte too large") << QByteArray(CommandFile::MaxBytes + 1, 'a') << true;
        // The explicit length keeps the NUL and the bytes after it in the array.
        QTest::newRow("NUL byte") << QByteArray("39\0garbage", 10) << true;
        QTest::newRow("not utf-8") << QByteArray("\xff\xfe" "picture") << true;
        // Text in a single-byte encoding is refused as not UTF-8, even though it would read fine
        // in that encoding.
        QTest::newRow("latin-1 text") << QByteArray("/p/B\xe4ume.jpg") << true;
    }
    void untrustedFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("1.txt"));
        fixture::write(path, content);
        const CommandFileRead read = CommandFile::read(path);
        // A refusal comes with empty text, and an accepted file always has text.
        QCOMPARE(!read.refusal.isEmpty(), refused);
        QCOMPARE(read.text.isEmpty(), refused);
        // Even a refused file gets a non-zero stamp, so it still counts as seen.
        QVERIFY(read.stamp != CommandStamp());
    }

    void missingFileHasTheZeroStamp()
    {
        QTemporaryDir dir;
        // A missing file is no error: zero stamp, no text and no refusal.
        const CommandFileRead read = CommandFile::read(dir.filePath(QStringLiteral("none.txt")));
        QVERIFY(read.stamp == CommandStamp());
        QVERIFY(read.text.isEmpty());
        QVERIFY(read.refusal.isEmpty());
    }

    // A pipe would block a plain read forever; a link would make the window read (or LISTEN
    // write) a file outside the command folder.
    void pipesAndLinksAreNeverFollowed()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The pipe is refused both for reading and for the answer.
        QVERIFY(!CommandFile::read(pipe).refusal.isEmpty());
        QVERIFY(!CommandFile::writeAnswer(pipe, QStringLiteral("TESTBOX")));

        const QString victim = dir.filePath(QStringLiteral("victim.jpg"));
        fixture::write(victim, "39");
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        // The link points at a file holding a valid command, yet reading refuses it and the answer
        // leaves the file unchanged.
        QVERIFY(QFile::link(victim, link));
        const CommandFileRead read = CommandFile::read(link);
        QVERIFY(!read.refusal.isEmpty());
        QVERIFY(read.text.isEmpty());
        QVERIFY(!CommandFile::writeAnswer(link, QStringLiteral("TESTBOX")));
        QCOMPARE(fixture::read(victim), QByteArray("39"));
    }

    void answerReplacesTheContentAndNeverMakesTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("7.txt"));
        fixture::write(path, "a much longer command than the name");
        // The longer old content must leave no tail, so the whole file becomes the answer line.
        QVERIFY(CommandFile::writeAnswer(path, QStringLiteral("TESTBOX")));
        QCOMPARE(fixture::read(path), QByteArray("TESTBOX\r\n"));
        // A missing folder makes the answer fail, and the folder is not created.
        QVERIFY(!CommandFile::writeAnswer(dir.filePath(QStringLiteral("missing/7.txt")), QStringLiteral("TESTBOX")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    }

    // Whole seconds would merge two commands written within one second into one.
    void stampTellsVersionsWithinOneSecondApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("1.txt"));
        fixture::write(path, "37");
        // Same second, 100 and then 200 nanoseconds: the stamps must differ.
        setTime(path, 1800000000, 100);
        const CommandStamp first = CommandFile::read(path).stamp;
        fixture::write(path, "39");
        setTime(path, 1800000000, 200);
        const CommandStamp second = CommandFile::read(path).stamp;
        QVERIFY(first != second);

        // Renamed into place with the very same time: still another file.
        QCOMPARE(AtomicFile::write(path, "38"), 0);
        // Same time as the second version, so the differing stamp must rest on more than the
        // modification time.
        setTime(path, 1800000000, 200);
        QVERIFY(CommandFile::read(path).stamp != second);
        // stampOf gives the same stamp as a full read.
        QVERIFY(CommandFile::stampOf(path) == CommandFile::read(path).stamp);
    }
};

QTEST_GUILESS_MAIN(TestCommandFile)
#include "tst_commandfile.moc"
