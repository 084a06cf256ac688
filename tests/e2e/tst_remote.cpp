// Driving a running window through its command file with the stand-in main application (a
// process of its own) and the X clipboard, and passing pictures through the share: reflect,
// look, and a look shown by a second process. What the window makes of hostile command
// texts is tested on the in-process window (tests/app/tst_window.cpp).
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

using namespace e2e;

namespace {

// Distinct sizes and colours, so the window shows which picture is on. JPEG, as the share's
// pictures are.
QSize pictureSize(int i) { return QSize(160 + 40 * i, 100 + 20 * i); }
QColor pictureColour(int i) { return QColor::fromHsv(i * 70, 255, 220); }

QString writePicture(const QString &folder, int i)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/pic%1.jpg").arg(i + 1);
    solid(pictureSize(i), pictureColour(i)).save(path, "JPG", 100);
    return path;
}

bool showing(const QImage &shot, int i)
{
    return shot.size() == pictureSize(i) && near(shot.pixel(5, 5), pictureColour(i));
}

bool shows(const QString &window, int i)
{
    return waitFor([&] { return showing(grab(window), i); });
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString clipboard()
{
    return x({QStringLiteral("xclip"), QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
        .out;
}

// A window listening on its command file, with three pictures in its list.
struct Listening {
    Sandbox box;
    QString share = box.path(QStringLiteral("share"));
    QStringList pictures;
    std::unique_ptr<Program> mirror;
    QString window;
    QString id;

    Listening()
    {
        box.initMain();
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.Share"), share});
        QDir().mkpath(share + QStringLiteral("/_ZirediDOR"));
        for (int i = 0; i < 4; ++i)
            pictures << writePicture(box.path(QStringLiteral("pics")), i);
        // The fourth lies elsewhere, to be sent by path.
        QFile::rename(pictures[3], box.path(QStringLiteral("other.jpg")));
        pictures[3] = box.path(QStringLiteral("other.jpg"));
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")),
                                           QStringList{box.path(QStringLiteral("pics/*.jpg"))});
        window = mirror->window();
        id = QString::number(mirror->pid());
    }
    QString commandFile() const { return share + QStringLiteral("/_ZirediDOR/") + id + QStringLiteral(".txt"); }
    void send(const QString &text) const { box.korvaMain({QStringLiteral("send"), text, QStringLiteral("--id"), id}); }
};

} // namespace

class TestRemote : public QObject {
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

    // The CLIPBOARD command puts its text on the X clipboard, where other programs read it.
    // What the other commands do is tested on the in-process window.
    void clipboardCommandReachesOtherPrograms()
    {
        Listening l;
        QVERIFY(!l.window.isEmpty());
        QVERIFY(shows(l.window, 0));
        key(l.window, {QStringLiteral("ctrl+w")});
        QVERIFY(waitFor([&] { return readFile(l.commandFile()).endsWith("\r\n"); }));
        l.send(QStringLiteral("CLIPBOARD\r\n\r\nfrom the main application"));
        QVERIFY(waitFor([] { return clipboard() == QLatin1String("from the main application"); }));
        QVERIFY(showing(grab(l.window), 0));
    }

    // Alt+R reflects under the computer name, Ctrl+L publishes the look picture, and Alt+L
    // in a window of several pictures opens it in a second process, while this window keeps
    // the focus.
    void reflectAndLookThroughTheShare()
    {
        Listening l;
        QVERIFY(shows(l.window, 0));
        key(l.window, {QStringLiteral("Right")});
        QVERIFY(shows(l.window, 1));
        key(l.window, {QStringLiteral("alt+r")});
        const QString reflected = l.share + u'/' + QSysInfo::machineHostName() + QStringLiteral(".jpg");
        QVERIFY(waitFor([&] { return readFile(reflected) == readFile(l.pictures[1]); }));

        key(l.window, {QStringLiteral("ctrl+l")});
        const QString look = l.share + QStringLiteral("/_Look.jpg");
        QVERIFY(waitFor([&] { return readFile(look) == readFile(l.pictures[1]); }));

        key(l.window, {QStringLiteral("alt+l")});
        QString second;
        QVERIFY(waitFor([&] {
            const QStringList all = x({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), QStringLiteral("Korva Dovodi")})
                                        .out.split(u'\n', Qt::SkipEmptyParts);
            for (const QString &w : all)
                if (w.trimmed() != l.window && !l.mirror->windows().contains(w.trimmed()))
                    second = w.trimmed();
            return !second.isEmpty();
        }));
        const qint64 secondPid =
            x({QStringLiteral("xdotool"), QStringLiteral("getwindowpid"), second}).out.trimmed().toLongLong();
        QVERIFY(secondPid > 0 && secondPid != l.mirror->pid());
        const bool shownThere = shows(second, 1);
        const QString focused = x({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}).out.trimmed();
        ::kill(pid_t(secondPid), SIGTERM);
        QVERIFY(shownThere);
        QCOMPARE(focused, l.window);
        QVERIFY(showing(grab(l.window), 1));
    }
};

QTEST_GUILESS_MAIN(TestRemote)
#include "tst_remote.moc"
