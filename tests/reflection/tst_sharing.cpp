// Reflect, look, carbon copy, send to another program and the share folder: where each
// writes, what each starts, and that a picture's name never becomes a command.
#include "reflection/Sharing.h"

#include "Fakes.h"
#include "Fixture.h"
#include "config/MeetingPoints.h"
#include "config/ShareIni.h"
#include "config/StartupFacts.h"
#include "content/Navigator.h"
#include "web/WebClient.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets QTest data columns hold std::optional<QString>, so the share-path rows can tell a cancelled
// prompt (no value) from a blank answer.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Stands in for the window: each request Sharing makes of it (show, fit, keepFocus, prompt) is
// appended to calls in order, so a test can compare the whole sequence with one QCOMPARE.
class RecordingHost final : public SharingHost {
public:
    QStringList calls;
    // Returned as is by promptText; an empty optional plays the part of a cancelled prompt.
    std::optional<QString> answer;
    QString filled; // what fillVariables answers; the text itself when empty
    // What the navigator announces, as the window takes it.
    void shown(const QString &source, Navigator::ShowFit fit)
    {
        // FitOnly records only "fit" and NoFit only "show"; any other fit records both, which is
        // what takeALook's expected {"show …", "fit"} relies on.
        if (fit != Navigator::ShowFit::FitOnly)
            calls << "show " + source;
        if (fit != Navigator::ShowFit::NoFit)
            calls << "fit";
    }
    // With filled empty the text comes back unchanged, so most tests see their sources as given;
    // lookAtThisFillsTheCurrentEntry sets filled to turn a %date% source into a real file.
    std::optional<QString> fillVariables(const QString &text) override { return filled.isEmpty() ? text : filled; }
    void keepFocus() override { calls << "keepFocus"; }
    std::optional<QString> promptText(const QString &prompt, const QString &title, const QString &def) override
    {
        // Prompt, title and default are joined with '|' so a single string comparison checks all
        // three.
        calls << QStringLiteral("prompt %1|%2|%3").arg(prompt, title, def);
        return answer;
    }
};

// Writes what it "downloads", so the target can be checked on disk.
class WritingWeb final : public WebClient {
public:
    QStringList downloads; // "address -> path"
    // Writes "web" to the requested path and reports success, so a test can check both the address
    // asked for and the file that lands in the share.
    bool downloadToFile(const QString &address, const QString &path) override
    {
        downloads << address + " -> " + path;
        fixture::write(path, "web");
        return true;
    }
    // The other fetches answer empty strings.
    QString fetchText(const QString &) override { return {}; }
    QString fetchFile(const QString &) override { return {}; }
    QString fetchFeed(const QString &) override { return {}; }
};

// One temporary folder holds both tmp and share; Sharing is built on the fakes, and the
// navigator's announcements are routed to the host.
struct Rig {
    QTemporaryDir dir;
    FakeSettings settings;
    FakeLauncher launcher;
    WritingWeb web;
    FakeClock clock; // 2026-03-03 09:30:15
    RecordingHost host;
    Navigator nav{launcher, settings, QString()};
    StartupFacts facts;
    // The last argument is the program that carbonCopy starts, as
    // carbonCopyStartsOurProgramOnThePicture checks.
    Sharing sharing{{settings, launcher, web, clock}, nav, host, facts, QStringLiteral("/opt/korva/korvacm")};
    Rig()
    {
        // Connected before any show(), so every currentShown from the navigator lands in
        // host.calls; nav is the context object, so the connection ends with the navigator.
        QObject::connect(&nav, &Navigator::currentShown, &nav,
                         [this](const QString &source, Navigator::ShowFit fit) { host.shown(source, fit); });
        facts.computerName = QStringLiteral("TESTBOX");
        facts.tempPath = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(facts.tempPath);
        // The share folder exists and Setting::Share points at it before each test; the no-share
        // tests overwrite the setting afterwards.
        QDir().mkpath(share());
        settings.values[QLatin1String(Setting::Share)] = share();
    }
    QString share() const { return dir.filePath(QStringLiteral("share")); }
    QString inShare(const QString &name) const { return share() + u'/' + name; }
    QStringList shareFiles() const
    {
        // Files only, sorted by name: a _Look subfolder never shows up, and a one-file comparison
        // is stable.
        return QDir(share()).entryList(QDir::Files, QDir::Name);
    }
    void show(const QStringList &sources)
    {
        // The first source resets the list (an empty string if none is given), the rest are
        // appended, and index 0 is made current, so the current entry is always the first one
        // passed.
        nav.resetList(sources.value(0));
        for (qsizetype i = 1; i < sources.size(); ++i)
            nav.append(sources[i]);
        nav.setCurrentIndex(0);
    }
};

} // namespace

class TestSharing : public QObject {
    Q_OBJECT
private slots:
    // Each row names a picture relative to dir, whether a stamp is asked for, and the single file
    // expected in the share afterwards.
    void reflectNamesTheCopy_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("stamp");
        QTest::addColumn<QString>("target");
        QTest::newRow("elsewhere") << "pics/beach.jpg" << false << "TESTBOX.jpg";
        // With a stamp, a KPic_ picture keeps its own name without the prefix and takes the .jpg
        // ending.
        QTest::newRow("elsewhere, stamp keeps its own name") << "pics/KPic_beach.png" << true << "beach.jpg";
        QTest::newRow("with the computer name") << "TESTBOX/shot.jpg" << false << "TESTBOX.jpg";
        // A picture inside a folder named like the computer, stamped, gets the computer name plus
        // the fake clock's time.
        QTest::newRow("with the computer name, stamp") << "TESTBOX/shot.jpg" << true << "TESTBOX_20260303-093015.jpg";
    }
    void reflectNamesTheCopy()
    {
        QFETCH(QString, picture);
        QFETCH(bool, stamp);
        QFETCH(QString, target);
        Rig rig;
        fixture::make(rig.dir, {picture}, "picture bytes");
        rig.show({rig.dir.filePath(picture)});
        rig.sharing.reflectImage(QString(), stamp);
        // Exactly one file appears, and its bytes match the picture, so the content arrives
        // unchanged under the new name.
        QCOMPARE(rig.shareFiles(), QStringList{target});
        QCOMPARE(fixture::read(rig.inShare(target)), QByteArray("picture bytes"));
    }

    void reflectAWebPictureDownloadsItUnderTheName()
    {
        Rig rig;
        // A web source is never copied from disk: the copy comes through downloadToFile, and
        // WritingWeb touches no network.
        rig.show({QStringLiteral("http://127.0.0.1:9/a.jpg")});
        rig.sharing.reflectImage(QString(), true);
        QCOMPARE(rig.web.downloads,
                 QStringList{"http://127.0.0.1:9/a.jpg -> " + rig.inShare("TESTBOX_20260303-093015.jpg")});
    }

    void reflectOfAMissingFileOrShareLeavesThingsAlone()
    {
        Rig rig;
        rig.show({rig.dir.filePath(QStringLiteral("gone.jpg"))});
        // A missing picture writes nothing into the share.
        rig.sharing.reflectImage(QString(), false);
        QVERIFY(rig.shareFiles().isEmpty());
        // An empty share names the root, as the main application expects.
        QCOMPARE(Sharing::reflectTarget(QString(), QStringLiteral("TESTBOX"), QStringLiteral("/x/a.jpg"), QString()),
                 QStringLiteral("/TESTBOX.jpg"));
        // With an empty share, both targets begin at the root.
        QCOMPARE(Sharing::lookTarget(QString(), QString()), QStringLiteral("/_Look.jpg"));
    }

    // With no unique name the common _Look.jpg is written; a unique name writes _Look/<name>.jpg
    // only when the _Look folder already exists, and nothing otherwise.
    void lookAtThisPublishesTheLookPicture_data()
    {
        QTest::addColumn<QString>("unique");
        QTest::addColumn<bool>("lookFolder");
        QTest::addColumn<QString>("written");
        QTest::newRow("common") << "" << false << "_Look.jpg";
        QTest::newRow("own") << "TESTBOX" << true << "_Look/TESTBOX.jpg";
        QTest::newRow("own without the folder") << "TESTBOX" << false << "";
    }
    void lookAtThisPublishesTheLookPicture()
    {
        QFETCH(QString, unique);
        QFETCH(bool, lookFolder);
        QFETCH(QString, written);
        Rig rig;
        if (lookFolder)
            QDir().mkpath(rig.inShare(QStringLiteral("_Look")));
        fixture::make(rig.dir, {QStringLiteral("p/x.jpg")}, "look");
        rig.show({rig.dir.filePath(QStringLiteral("p/x.jpg"))});
        rig.sharing.lookAtThis(rig.nav.currentSource(), unique);
        // For the folderless row, neither the share's top level nor the per-computer path holds a
        // file afterwards.
        if (written.isEmpty()) {
            QVERIFY(rig.shareFiles().isEmpty());
            QVERIFY(!QFile::exists(rig.inShare(QStringLiteral("_Look/TESTBOX.jpg"))));
        } else {
            QCOMPARE(fixture::read(rig.inShare(written)), QByteArray("look"));
        }
    }

    // The entry handed over takes its filled form, from which the look picture was made.
    void lookAtThisFillsTheCurrentEntry()
    {
        Rig rig;
        fixture::make(rig.dir, {QStringLiteral("p/20260303.jpg")}, "day");
        // The list holds the unfilled source; host.filled is what fillVariables turns it into.
        rig.show({QStringLiteral("p/%date%.jpg")});
        rig.host.filled = rig.dir.filePath(QStringLiteral("p/20260303.jpg"));
        rig.sharing.lookAtThis(rig.nav.currentSource(), QString());
        // After the call, the navigator's entry itself holds the filled path, not the %date%
        // pattern.
        QCOMPARE(rig.nav.currentSource(), rig.host.filled);
        QCOMPARE(fixture::read(rig.inShare(QStringLiteral("_Look.jpg"))), QByteArray("day"));
    }

    // With one entry, the look picture replaces it and is shown here, and nothing is started; with
    // two, a new process is started on the look picture, the window is asked to keep focus, and
    // the list is left as it was.
    void takeALookHereOrInANewProcess()
    {
        Rig rig;
        const QString look = rig.inShare(QStringLiteral("_Look.jpg"));
        rig.show({QStringLiteral("/p/one.jpg")});
        rig.sharing.takeALook(rig.nav.currentSource(), QString());
        QCOMPARE(rig.host.calls, (QStringList{"show " + look, "fit"}));
        QCOMPARE(rig.nav.list().at(0).source, look);
        QVERIFY(rig.launcher.starts.isEmpty());

        // Cleared so the second half expects only what the second call records.
        rig.host.calls.clear();
        rig.show({QStringLiteral("/p/one.jpg"), QStringLiteral("/p/two.jpg")});
        rig.sharing.takeALook(rig.nav.currentSource(), QString());
        QCOMPARE(rig.launcher.starts.size(), 1);
        QCOMPARE(rig.launcher.starts[0].arguments, QStringList{look});
        QCOMPARE(rig.host.calls, QStringList{"keepFocus"});
        QCOMPARE(rig.nav.list().at(1).source, QStringLiteral("/p/two.jpg"));
    }

    // The picture is one argument, whatever characters its name holds, and the caller
    // keeps the focus.
    void carbonCopyStartsOurProgramOnThePicture()
    {
        Rig rig;
        // A space, a semicolon, $() and backticks in one name; arriving as a single argument shows
        // that nothing split or expanded it.
        const QString hostile = QStringLiteral("/p/a b;$(touch owned)`id`.jpg");
        rig.show({hostile});
        rig.sharing.carbonCopy(QString());
        QCOMPARE(rig.launcher.starts.size(), 1);
        QCOMPARE(rig.launcher.starts[0].program, QStringLiteral("/opt/korva/korvacm"));
        QCOMPARE(rig.launcher.starts[0].arguments, QStringList{hostile});
        QCOMPARE(int(rig.launcher.starts[0].style), int(WindowStyle::NormalNoFocus));
        QCOMPARE(rig.host.calls, QStringList{"keepFocus"});

        rig.host.calls.clear();
        // When the start fails, the window is not asked to keep focus.
        rig.launcher.succeed = false;
        rig.sharing.carbonCopy(QStringLiteral("/p/x.jpg"));
        QVERIFY(rig.host.calls.isEmpty());
    }

    // AppSend and AppParam come from the share's KorvaCM.ini; program and arguments are what the
    // launcher should receive.
    void sendToAppStartsTheShareProgramWithoutAShell_data()
    {
        QTest::addColumn<QString>("appSend");
        QTest::addColumn<QString>("appParam");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QString pic = QStringLiteral("/p/x y;rm -rf ~.jpg");
        QTest::newRow("program") << "/usr/bin/viewer" << "" << "/usr/bin/viewer" << QStringList{pic};
        // AppParam is split into words, with quotes grouping "b c", and the words go after the
        // picture.
        QTest::newRow("parameters after the picture")
            << "/usr/bin/viewer" << "-a \"b c\"" << "/usr/bin/viewer" << QStringList{pic, "-a", "b c"};
        // A quoted AppSend yields a program path with spaces, and its own trailing words come
        // before the picture.
        QTest::newRow("quoted program with its words")
            << "\"/opt/my viewer/run\" --flag" << "" << "/opt/my viewer/run" << QStringList{"--flag", pic};
        // An empty AppSend starts nothing, even with parameters set.
        QTest::newRow("none") << "" << "-a" << "" << QStringList{};
    }
    void sendToAppStartsTheShareProgramWithoutAShell()
    {
        QFETCH(QString, appSend);
        QFETCH(QString, appParam);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        Rig rig;
        // Written with CRLF line ends under [Settings], as the other INI fixtures are.
        fixture::write(rig.inShare(QStringLiteral("KorvaCM.ini")),
                       ("[Settings]\r\nAppSend=" + appSend + "\r\nAppParam=" + appParam + "\r\n").toUtf8());
        rig.show({QStringLiteral("/p/x y;rm -rf ~.jpg")});
        rig.sharing.sendToApp(rig.nav.currentSource());
        if (program.isEmpty()) {
            QVERIFY(rig.launcher.starts.isEmpty());
            return;
        }
        QCOMPARE(rig.launcher.starts.size(), 1);
        QCOMPARE(rig.launcher.starts[0].program, program);
        QCOMPARE(rig.launcher.starts[0].arguments, arguments);
    }

    // Anyone who can write into the share could name their own program in its INI file: program
    // settings count only from a file that the user (or root) owns and no one else may write.
    // A pipe in the file's place is no file at all, and does not hold the window.
    void programSettingsOnlyFromTheUsersOwnIni_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("honoured");
        QTest::newRow("the user's own") << "own" << true;
        QTest::newRow("group-writable") << "group" << false;
        QTest::newRow("world-writable") << "world" << false;
        QTest::newRow("another user's") << "other" << false;
        QTest::newRow("a pipe") << "pipe" << false;
    }
    void programSettingsOnlyFromTheUsersOwnIni()
    {
        QFETCH(QString, kind);
        QFETCH(bool, honoured);
        Rig rig;
        const QString ini = rig.inShare(QStringLiteral("KorvaCM.ini"));
        const QByteArray path = QFile::encodeName(ini);
        if (kind == QLatin1String("pipe")) {
            // A FIFO in the INI's place; opening one for reading can wait for a writer, which the
            // timer below would catch.
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        } else {
            fixture::write(ini, "[Settings]\r\nAppSend=/usr/bin/viewer\r\nContentPath=/srv/content\r\n"
                                "[Trigger.]\r\nTrigger.Exe=notify-send shown\r\nTrigger.Status=1\r\n"
                                "[Keyword.Shortcuts]\r\ntools=/usr/bin/tool\r\n");
            // 0664 adds group write, 0646 world write; the own and other rows use 0644.
            const mode_t mode = kind == QLatin1String("group") ? 0664 : kind == QLatin1String("world") ? 0646 : 0644;
            QCOMPARE(::chmod(path.constData(), mode), 0);
        }
        if (kind == QLatin1String("other")) {
            // Only root may chown a file to another uid, so without it the row is skipped rather
            // than failed.
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            QCOMPARE(::chown(path.constData(), 54321, 54321), 0);
        }
        rig.show({QStringLiteral("/p/a.jpg")});
        QElapsedTimer timer;
        timer.start();
        rig.sharing.sendToApp(rig.nav.currentSource());
        // A fresh ShareIni over the same settings checks that the trigger command and the keyword
        // program are withheld along with AppSend.
        const ShareIni share(rig.settings);
        QCOMPARE(rig.launcher.starts.size(), honoured ? 1 : 0);
        QCOMPARE(share.triggerCommand(QString()), honoured ? QStringLiteral("notify-send shown") : QString());
        QCOMPARE(share.readProgram(QStringLiteral("Keyword.Shortcuts"), QStringLiteral("tools")),
                 honoured ? QStringLiteral("/usr/bin/tool") : QString());
        // Settings that name no program are read from any file, as before.
        if (kind != QLatin1String("pipe"))
            QCOMPARE(share.contentPath(), QStringLiteral("/srv/content"));
        // The whole sendToApp call, pipe included, must finish within five seconds.
        QVERIFY(timer.elapsed() < 5000);
    }

    // With no share set, nothing is written or shown in its stead: not in the root, not in the
    // current folder.
    void noShareNoTargets()
    {
        Rig rig;
        // Set after Rig created the share, so the folder exists while the setting is empty.
        rig.settings.values[QLatin1String(Setting::Share)] = QString();
        const QString picture = rig.dir.filePath(QStringLiteral("pic.jpg"));
        fixture::write(picture, "picture bytes");
        rig.show({picture});
        rig.sharing.reflectImage(QString(), false);
        rig.sharing.reflectImage(QString(), true);
        rig.sharing.lookAtThis(picture, QString());
        rig.sharing.lookAtThis(picture, QStringLiteral("TESTBOX"));
        // takeALook is given an empty source too; it must still show nothing.
        rig.sharing.takeALook(QString(), QString());
        QVERIFY(rig.web.downloads.isEmpty());
        QVERIFY(rig.host.calls.isEmpty());
        // Neither the root nor the current folder may get the computer-named copy or the look
        // picture.
        QVERIFY(!QFile::exists(QStringLiteral("/TESTBOX.jpg")));
        QVERIFY(!QFile::exists(QStringLiteral("/_Look.jpg")));
        QVERIFY(!QFile::exists(QStringLiteral("TESTBOX.jpg")));
    }

    void outputImagesWritesTheListForOtherPrograms()
    {
        Rig rig;
        rig.show({QStringLiteral("/p/a.jpg"), QStringLiteral("http://h/b.jpg")});
        // outputImages returns the path of the list it wrote; the web entry is checked to be in it
        // alongside the local one.
        const QString list = rig.sharing.outputImages();
        QCOMPARE(QFileInfo(list).fileName(), QStringLiteral("KorvaCM.tmp"));
        QVERIFY(fixture::read(list).contains("http://h/b.jpg"));
    }

    void setNetworkShareKeepsTheOldOneUnlessAnswered_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("saved");
        // Cancelling or answering with spaces only keeps /old; any other answer is saved exactly
        // as typed, leading space included.
        QTest::newRow("cancel") << std::optional<QString>() << "/old";
        QTest::newRow("blank") << std::optional<QString>("   ") << "/old";
        QTest::newRow("answer as typed") << std::optional<QString>(" /new share") << " /new share";
    }
    void setNetworkShareKeepsTheOldOneUnlessAnswered()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, saved);
        Rig rig;
        rig.settings.values[QLatin1String(Setting::Share)] = QStringLiteral("/old");
        rig.host.answer = answer;
        rig.sharing.setNetworkShare();
        QCOMPARE(rig.host.calls,
                 QStringList{"prompt Enter path for reflecting image content|KORVA Dovodi Share Path|/old"});
        QCOMPARE(rig.settings.values.value(QLatin1String(Setting::Share)), saved);
    }
};

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSharing)
#include "tst_sharing.moc"
