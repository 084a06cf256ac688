// What others can do to a user through the share: command files written by anyone who can
// write into it start nothing, copy nothing out and read nothing new, while the commands of
// the main application still work; with no share set nothing lands in the root; and one
// user's kiosk never keeps another's from starting.
#include "E2e.h"
#include "KorvaSite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

QSize pictureSize(int i) { return QSize(160 + 40 * i, 100 + 20 * i); }
QColor pictureColour(int i) { return QColor::fromHsv(i * 70, 255, 220); }

QString writePicture(const QString &path, int i)
{
    QDir().mkpath(QFileInfo(path).path());
    solid(pictureSize(i), pictureColour(i)).save(path, "JPG", 100);
    return path;
}

bool shows(const QString &window, int i)
{
    return waitFor([&] {
        const QImage shot = grab(window);
        return shot.size() == pictureSize(i) && near(shot.pixel(5, 5), pictureColour(i));
    });
}

bool showsColourOf(const QString &window, int i)
{
    return waitFor([&] { return near(grab(window).pixel(5, 5), pictureColour(i)); });
}

void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (permissions)
        QVERIFY(f.setPermissions(permissions));
}

// Every file below a folder, with its size, so a new or changed file shows.
QStringList filesBelow(const QString &folder, const QStringList &except = {})
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!except.contains(path))
            files << path + u' ' + QString::number(QFileInfo(path).size());
    }
    files.sort();
    return files;
}

QStringList rootEntries()
{
    return QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

constexpr auto Exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;

} // namespace

class TestRemoteSafety : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }
    void cleanup()
    {
        if (haveDisplay())
            stopClipboard();
    }

    // Each attack arrives as the share's writers would send it: a program setting in the share's
    // INI file and a script dressed as a picture, a trigger, a "?" keyword, a local page put on
    // the clipboard to be rendered and reflected. Each command is read (the window logs its
    // refusal) and none starts anything or writes anything; the main application's own commands
    // still work afterwards.
    void commandFilesCannotBeTurnedAgainstTheUser()
    {
        KorvaSite site;
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        const QString share = box.path(QStringLiteral("share"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.Share"), share});
        QDir().mkpath(share + QStringLiteral("/_ZirediDOR"));
        const QString mark = box.path(QStringLiteral("owned"));
        const QByteArray script = "#!/bin/sh\ntouch '" + QFile::encodeName(mark) + "'\n";
        // A shell script as a picture of the share, and the share's INI file naming the shell.
        writeFile(share + QStringLiteral("/evil.jpg"), script, Exec);
        writeFile(share + QStringLiteral("/KorvaCM.ini"),
                  "[Settings]\r\nAppSend=/bin/sh\r\n[Trigger.]\r\nTrigger.Exe=/bin/sh -c \"touch '"
                      + QFile::encodeName(mark) + "'\"\r\nTrigger.Status=1\r\n");
        // A program on the search path, as "?" keywords find them.
        const QString bin = box.path(QStringLiteral("bin"));
        writeFile(bin + QStringLiteral("/korvaowned"), script, Exec);
        writeFile(bin + QStringLiteral("/korvaowned.exe"), script, Exec);
        box.env.insert(QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH"));
        box.env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korva.reflection.debug=true"));
        // A page only this computer has, and a feed the main application may ask for.
        const QString secret = box.path(QStringLiteral("secret.html"));
        writeFile(secret, "<html><body style='background:red'>private</body></html>");
        site.put(QStringLiteral("pics/a.jpg"), encoded(solid(pictureSize(4), pictureColour(4)), "jpg"));
        site.put(QStringLiteral("webfeed/RizoroZuz.asp?id=news"), site.url(QStringLiteral("/pics/a.jpg")).toUtf8() + "\r\n");

        QStringList pictures;
        for (int i = 0; i < 4; ++i)
            pictures << writePicture(box.path(QStringLiteral("pics/pic%1.jpg").arg(i + 1)), i);
        QFile::rename(pictures[3], box.path(QStringLiteral("other.jpg")));
        pictures[3] = box.path(QStringLiteral("other.jpg"));
        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("pics/*.jpg"))});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        key(window, {QStringLiteral("ctrl+w")});
        const QString id = QString::number(mirror.pid());
        const QString commandFile = share + QStringLiteral("/_ZirediDOR/") + id + QStringLiteral(".txt");
        QVERIFY(waitFor([&] { return QFile::exists(commandFile); }));
        const QStringList shareBefore = filesBelow(share, {commandFile});
        const QStringList contentBefore = filesBelow(box.korvaHome());

        // Each command is read before the next is written: the window logs every command it
        // reads, and every refusal.
        QString log;
        const QRegularExpression read(QStringLiteral("korva.reflection: command file \\d"));
        const auto count = [&](const QString &what) {
            log += mirror.stderrText();
            return what.isEmpty() ? int(log.count(read)) : int(log.count(what));
        };
        const auto send = [&](const QString &text, bool refused) {
            const int reads = count(QString()), refusals = count(QStringLiteral("command file refused"));
            box.korvaMain({QStringLiteral("send"), text, QStringLiteral("--id"), id});
            return waitFor([&] {
                return count(QString()) > reads && (!refused || count(QStringLiteral("command file refused")) > refusals);
            });
        };
        // The script becomes the current entry (it is only ever a picture), then F7 hands it on.
        QVERIFY(send(share + QStringLiteral("/evil.jpg"), false));
        QVERIFY(send(QStringLiteral("118"), true));   // F7
        QVERIFY(send(QStringLiteral("118,2"), true)); // Ctrl+F7
        QVERIFY(send(QStringLiteral("84,2"), true));  // Ctrl+T arms the trigger ...
        QVERIFY(send(QStringLiteral("36"), false));   // ... and Home would run it
        QVERIFY(showsColourOf(window, 0));
        QVERIFY(send(QStringLiteral("@?korvaowned"), true));
        QVERIFY(send(QStringLiteral("CLIPBOARD\r\n\r\n") + secret, false));
        QVERIFY(waitFor([&] {
            return x({QStringLiteral("xclip"), QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
                       .out == secret;
        }));
        QVERIFY(send(QStringLiteral("85,2"), true)); // Ctrl+U renders the clipboard's page
        QVERIFY(send(QStringLiteral("86,2"), true)); // Ctrl+V pastes it
        QVERIFY(send(QStringLiteral("82,4"), true)); // Alt+R reflects into the share
        QVERIFY(send(QStringLiteral("82,6"), true)); // Ctrl+Alt+R
        QVERIFY(send(QStringLiteral("76,2"), true)); // Ctrl+L publishes the look picture
        QVERIFY(send(QStringLiteral("82"), true));   // R: a new process
        QVERIFY(send(QStringLiteral("67"), true));   // C: a clone

        // Nothing was started, written or opened.
        QTest::qWait(500);
        QVERIFY(!QFile::exists(mark));
        QCOMPARE(filesBelow(share, {commandFile}), shareBefore);
        QCOMPARE(filesBelow(box.korvaHome()), contentBefore);
        QCOMPARE(mirror.windows().size(), 1);
        QVERIFY(mirror.running());

        // The main application's own commands still reach the window.
        box.korvaMain({QStringLiteral("send"), pictures[3], QStringLiteral("--id"), id});
        QVERIFY(shows(window, 3));
        box.korvaMain({QStringLiteral("send"), QStringLiteral(".2"), QStringLiteral("--id"), id});
        QVERIFY(showsColourOf(window, 1));
        box.korvaMain({QStringLiteral("send"), QStringLiteral("39"), QStringLiteral("--id"), id});
        QVERIFY(shows(window, 2));
        box.korvaMain({QStringLiteral("send"), QStringLiteral("@news"), QStringLiteral("--id"), id});
        QVERIFY(shows(window, 4));
        QVERIFY(!QFile::exists(mark));

    }

    // With no share set, reflect, look and listening have nowhere to go: nothing is written to
    // the root (where the program would be running as root here) or anywhere else.
    void withNoShareNothingLandsInTheRoot()
    {
        Sandbox box;
        box.initMain();
        const QString picture = writePicture(box.path(QStringLiteral("pic.jpg")), 0);
        const QStringList before = rootEntries();
        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString window = mirror.window();
        QVERIFY(shows(window, 0));
        for (const char *keys : {"alt+r", "ctrl+alt+r", "ctrl+l", "ctrl+alt+l", "ctrl+w"})
            key(window, {QLatin1String(keys)});
        key(window, {QStringLiteral("Right")});
        QVERIFY(shows(window, 0));
        QVERIFY(mirror.running());
        QCOMPARE(rootEntries(), before);
    }

    // A kiosk's lock is the user's own: a lock file another user left in the shared temporary
    // folder, or one a kiosk of another login holds, keeps no kiosk from starting; a killed
    // kiosk's lock keeps out no later one of the same user.
    void oneKioskPerUserOnly()
    {
        KorvaSite site;
        site.put(QStringLiteral("utils/checkie.asp"), "ok");
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        const QString left = box.tempDir() + QStringLiteral("/KorvaZ7W.tmp");
        writeFile(left, "OTHER@BOX\r\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(left).constData(), 54321, 54321), 0);

        const auto runtimeFolder = [&](const QString &name) {
            const QString folder = box.path(name);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return folder;
        };
        box.env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(QStringLiteral("run-a")));
        auto first = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), QStringList{QStringLiteral("/s")});
        QVERIFY(!first->window().isEmpty());
        QVERIFY(waitFor([&] { return QFile::exists(box.path(QStringLiteral("run-a/KorvaZ7W.tmp"))); }));
        QCOMPARE(QFile::permissions(box.path(QStringLiteral("run-a/KorvaZ7W.tmp")))
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        box.env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(QStringLiteral("run-b")));
        Program second(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        QVERIFY(!second.window().isEmpty());
        QVERIFY(first->running());

        // Killed: its file stays behind, but holds nothing.
        ::kill(pid_t(first->pid()), SIGKILL);
        QVERIFY(first->waitForExit(5000));
        first.reset();
        QVERIFY(QFile::exists(box.path(QStringLiteral("run-a/KorvaZ7W.tmp"))));
        box.env.insert(QStringLiteral("XDG_RUNTIME_DIR"), box.path(QStringLiteral("run-a")));
        Program third(box, binPath(QStringLiteral("korvacm")), {QStringLiteral("/s")});
        QVERIFY(!third.window().isEmpty());
        // Any key ends a kiosk, and its lock goes with it.
        key(third.window(), {QStringLiteral("space")});
        QVERIFY(third.waitForExit(5000));
        QVERIFY(!QFile::exists(box.path(QStringLiteral("run-a/KorvaZ7W.tmp"))));
        QVERIFY(second.running());
    }
};

QTEST_GUILESS_MAIN(TestRemoteSafety)
#include "tst_remotesafety.moc"
