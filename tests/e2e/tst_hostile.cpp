// Corrupt and hostile pictures met the ways users meet them: as the start target, through a
// playlist and through a pasted list. The corpus (tests/tools/hostile_pictures.py) holds
// truncated and bit-flipped files of every format, decompression bombs, a GIF of thousands
// of frames, a named pipe and a device under picture names, a path of about 4,000
// characters and names with a newline and with invalid UTF-8. The window must never crash or
// hang, must keep the picture it had when one fails, and must stay within its memory bound.
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

// The most a window may hold while it meets the corpus. A good start on a small picture
// needs well under half of it; every hostile file is refused or decoded at its own small size.
constexpr qint64 MemoryBoundKb = 400 * 1024;

const QColor StartColour(0, 160, 0);
const QColor EndColour(0, 0, 200);

struct Corpus {
    QTemporaryDir dir;
    QList<QByteArray> names; // relative to the folder, as bytes

    bool generate()
    {
        QProcess script;
        script.start(QStringLiteral("python3"),
                     {QStringLiteral(KORVA_SOURCE_DIR "/tests/tools/hostile_pictures.py"), dir.path()});
        if (!script.waitForFinished(60000) || script.exitCode() != 0)
            return false;
        names = script.readAllStandardOutput().split('\0');
        names.removeAll(QByteArray());
        return solid(QSize(160, 120), StartColour).save(dir.filePath(QStringLiteral("start.bmp")))
               && solid(QSize(200, 100), EndColour).save(dir.filePath(QStringLiteral("end.bmp")));
    }
    QString path(const QByteArray &name) const { return dir.path() + u'/' + QFile::decodeName(name); }
    // Names that survive the trip through a QString argument (not the invalid UTF-8 one).
    bool speakable(const QByteArray &name) const { return QFile::encodeName(QFile::decodeName(name)) == name; }
    // A list of the start picture, every hostile file and the end picture.
    QString listText() const
    {
        QStringList lines{path("start.bmp")};
        for (const QByteArray &name : names)
            lines << path(name);
        lines << path("end.bmp");
        return lines.join(QLatin1String("\r\n"));
    }
};

Corpus *corpus = nullptr;

bool showsColour(const QString &window, QColor colour, int timeoutMs = 30000)
{
    return waitFor([&] {
        const QImage shot = grab(window);
        return shot.width() > 4 && shot.height() > 4 && shot.pixel(4, 4) == colour.rgb();
    }, timeoutMs);
}

void setLogging(Sandbox &box)
{
    box.env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korva.window.info=true"));
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
        corpus = new Corpus;
        QVERIFY(corpus->generate());
        QVERIFY(corpus->names.size() > 40);
    }
    void cleanupTestCase()
    {
        // The deep folders are beyond what QDir removes by full path.
        if (corpus)
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), corpus->dir.path()});
        delete corpus;
        corpus = nullptr;
        if (haveDisplay())
            stopClipboard();
    }

    // Each file alone as the start target: a window with the picture, or the log line that
    // it cannot be shown, and never a crash, a hang or a swollen process.
    void eachFileAsStartTarget()
    {
        Sandbox box;
        box.initMain();
        setLogging(box);
        qint64 worst = 0;
        QByteArray worstName;
        for (const QByteArray &name : std::as_const(corpus->names)) {
            if (!corpus->speakable(name))
                continue;
            Program mirror(box, binPath(QStringLiteral("korvacm")), {corpus->path(name)});
            QString log;
            const bool settled = waitFor([&] {
                log += mirror.stderrText();
                return log.contains(QLatin1String("cannot show")) || !mirror.windows().isEmpty() || !mirror.running();
            }, 20000);
            QVERIFY2(settled, name.constData());
            QVERIFY2(!mirror.crashed(), name.constData());
            const qint64 peak = mirror.peakMemoryKb();
            QVERIFY2(peak < MemoryBoundKb, qPrintable(QStringLiteral("%1: %2 KiB").arg(QString::fromUtf8(name)).arg(peak)));
            if (peak > worst) {
                worst = peak;
                worstName = name;
            }
        }
        qInfo("the most memory a start held: %lld KiB, on %s", worst, worstName.constData());
    }

    // Through a playlist: every entry is stepped onto in turn; the last, a good picture,
    // then shows, so no entry before it hung the window.
    void throughAPlaylist()
    {
        Sandbox box;
        box.initMain();
        const QString list = box.path(QStringLiteral("hostile.txt"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(corpus->listText().toUtf8());
        file.close();

        Program mirror(box, binPath(QStringLiteral("korvacm")), {list});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(showsColour(window, StartColour));
        for (qsizetype i = 0; i < corpus->names.size(); ++i) {
            key(window, {QStringLiteral("Right")});
            // A picture that fails leaves the one before it on show: never an empty window.
            QVERIFY2(!grab(window).isNull(), corpus->names.at(i).constData());
        }
        key(window, {QStringLiteral("Right")});
        QVERIFY(showsColour(window, EndColour));
        QVERIFY(mirror.running());
        QVERIFY(mirror.peakMemoryKb() < MemoryBoundKb);
    }

    // Pasted: the lines that name existing files join the list and the last is shown; then
    // every pasted entry is stepped through from the first.
    void pastedAsAList()
    {
        Sandbox box;
        box.initMain();
        Program mirror(box, binPath(QStringLiteral("korvacm")), {corpus->path("start.bmp")});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(showsColour(window, StartColour));
        setClipboard(corpus->listText());
        key(window, {QStringLiteral("ctrl+v")});
        QVERIFY(showsColour(window, EndColour));
        key(window, {QStringLiteral("Home")});
        QVERIFY(showsColour(window, StartColour));
        QStringList rights;
        for (int i = 0; i < 80; ++i)
            rights << QStringLiteral("Right");
        key(window, rights);
        key(window, {QStringLiteral("End")});
        QVERIFY(showsColour(window, EndColour));
        QVERIFY(mirror.running());
        QVERIFY(mirror.peakMemoryKb() < MemoryBoundKb);
    }

    // The settings folder and the share are replaced by plain files while the window runs;
    // keys that read and write them (copying to the share, pasting from it, the transparency
    // step, closing) then find nothing usable and carry on quietly.
    void foldersReplacedByFilesWhileRunning()
    {
        Sandbox box;
        box.initMain();
        const QString share = box.path(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(share));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.Share"), share});
        Program mirror(box, binPath(QStringLiteral("korvacm")), {corpus->path("start.bmp")});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        QVERIFY(showsColour(window, StartColour));

        for (const QString &folder : {box.configHome(), share}) {
            QVERIFY(QDir(folder).removeRecursively());
            QFile stand(folder);
            QVERIFY(stand.open(QIODevice::WriteOnly));
            stand.write("not a folder\n");
        }
        key(window, {QStringLiteral("ctrl+c"), QStringLiteral("ctrl+alt+v"), QStringLiteral("t"), QStringLiteral("t"),
                     QStringLiteral("o"), QStringLiteral("o")});
        key(window, {QStringLiteral("Escape")});
        QVERIFY(mirror.waitForExit(15000));
        QVERIFY(!mirror.crashed());
        QCOMPARE(mirror.exitCode(), 0);
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
