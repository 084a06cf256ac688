// Web page snapshots from the command line, the keys and our snapshot tool, rendered by the
// headless browser against the stand-in site on 127.0.0.1.
#include "E2e.h"
#include "KorvaSite.h"

#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace e2e;

namespace {

// The rectangle the block takes on the page, as placed by blockPage: left 100, top 50, 200 wide
// and 120 high. QRect gives it right 299, bottom 169 and centre (199, 109). Both must change
// together, or every check misses the block.
const QRect BlockPlace(100, 50, 200, 120);

// A page with no margin and a white body, carrying one absolutely placed block. The colour is
// spliced into the style as given, for example "#ff0000".
QByteArray blockPage(const char *colour)
{
    return QByteArray("<!doctype html><html><body style='margin:0;background:#ffffff'>"
                      "<div style='position:absolute;left:100px;top:50px;width:200px;height:120px;background:")
        + colour + "'></div></body></html>";
}

// The browsers smooth a block's edges a little.
constexpr int BlockTolerance = 24;

// The block where the page has it, and white around it.
bool blockAtItsPlace(const QImage &picture, QColor colour)
{
    // The 1024 by 768 minimum keeps the far probe at (900, 700) inside the picture. The two inside
    // probes sit 3 pixels in from the corners, clear of the smoothed edge. The outside probes sit
    // 6 pixels beyond it: (94, 109) left of the block and (199, 175) below it.
    return picture.width() >= 1024 && picture.height() >= 768
        && near(picture.pixel(BlockPlace.center()), colour, BlockTolerance)
        && near(picture.pixel(BlockPlace.topLeft() + QPoint(3, 3)), colour, BlockTolerance)
        && near(picture.pixel(BlockPlace.bottomRight() - QPoint(3, 3)), colour, BlockTolerance)
        && near(picture.pixel(BlockPlace.left() - 6, BlockPlace.center().y()), Qt::white, BlockTolerance)
        && near(picture.pixel(BlockPlace.center().x(), BlockPlace.bottom() + 6), Qt::white, BlockTolerance)
        && near(picture.pixel(900, 700), Qt::white, BlockTolerance);
}

// Reads a file as CRLF-separated lines.
QStringList linesOf(const QString &path)
{
    QFile f(path);
    // A missing file gives an empty list, which the tests read as no index lines or no log lines.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, so a trailing CRLF adds no line.
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

struct SnapshotRun {
    KorvaSite site;
    Sandbox box;
    QString content;

    SnapshotRun()
    {
        // The main application's settings must exist before a value can be set through it.
        box.initMain();
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        // Web requests are given 1500 ms.
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("1500"));
        content = box.korvaHome() + QStringLiteral("/_ContentWeb");
        // Archives is created up front, so the day's archive folder can be made inside it.
        QDir().mkpath(content + QStringLiteral("/Archives"));
        // Two pages that differ only in the block's colour, so a picture shows which page it came
        // from.
        site.put(QStringLiteral("red.html"), blockPage("#ff0000"));
        site.put(QStringLiteral("blue.html"), blockPage("#0000ff"));
    }
    // "web" (or "web+", "web-") and the address as separate words, as a shell passes them.
    RunResult snapshot(const QString &address, const QString &form = QStringLiteral("web")) const
    {
        // Each run may take two minutes, as the headless browser starts for every snapshot.
        return box.run(binPath(QStringLiteral("korvacm")), {form, address}, 120000);
    }
    // The snapshots in the content folder, apart from the latest copy.
    QStringList pictures() const
    {
        // Sorted by name, so the order does not depend on the file system.
        QStringList found = QDir(content).entryList({QStringLiteral("KPic_*.jpg")}, QDir::Files, QDir::Name);
        // Snapshot names carry a colon after the host part; the latest copy's name has none, which
        // is how the two are told apart.
        found.removeIf([](const QString &name) { return !name.contains(u':'); });
        return found;
    }
    QStringList latestCopies() const
    {
        QStringList found = QDir(content).entryList({QStringLiteral("KPic_*.jpg")}, QDir::Files);
        found.removeIf([](const QString &name) { return name.contains(u':'); });
        return found;
    }
    // The program's log; an empty list means no errors were logged.
    QStringList log() const { return linesOf(content + QStringLiteral("/KorvaCM.Log")); }
};

} // namespace

class TestSnapshots : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the private display of scripts/xrun");
        // The browser must be on the search path, or the headless engines cannot run.
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QSKIP("needs chromium (scripts/setup.sh installs it)");
    }

    void webAddress_data()
    {
        QTest::addColumn<QString>("form");
        // The row's value is the first word passed to the program and picks the engine.
        QTest::newRow("web: Qt WebEngine") << "web";
        QTest::newRow("web-: the headless browser") << "web-";
        QTest::newRow("web+: our snapshot tool") << "web+";
    }
    // An address: the picture under its name with the block where the page has it, the
    // latest copy, the day's archive and the index, and the program ends; by every engine.
    void webAddress()
    {
        QFETCH(QString, form);
        SnapshotRun s;
        QVERIFY(s.site.running());
        const RunResult r = s.snapshot(s.site.url(QStringLiteral("/red.html")), form);
        QCOMPARE(r.exitCode, 0);
        const QStringList pictures = s.pictures();
        QCOMPARE(pictures.size(), 1);
        // The host's dots become underscores in the name.
        QVERIFY2(pictures[0].startsWith(QLatin1String("KPic_127_0_0_1:")), qPrintable(pictures[0]));
        const QImage picture(s.content + u'/' + pictures[0]);
        QCOMPARE(picture.size(), QSize(1024, 768));
        QVERIFY(blockAtItsPlace(picture, Qt::red));
        QCOMPARE(s.latestCopies().size(), 1);
        QVERIFY(blockAtItsPlace(QImage(s.content + u'/' + s.latestCopies()[0]), Qt::red));
        // The archive is kept in a folder named for the day, as yyyyMMdd.
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QVERIFY(QFileInfo::exists(s.content + QStringLiteral("/Archives/") + day + u'/' + pictures[0]));
        // One snapshot gives one index line.
        QCOMPARE(linesOf(s.content + QStringLiteral("/KorvaCM_DB.txt")).size(), 1);
        QVERIFY(QFileInfo::exists(s.content + QStringLiteral("/KorvaCM_DB.ini")));
        QVERIFY(s.log().isEmpty());
    }

    // A list file: each line its own snapshot.
    void listFile()
    {
        SnapshotRun s;
        const QString list = s.box.path(QStringLiteral("pages.txt"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The list uses CRLF line ends, as the index and log do.
        f.write((s.site.url(QStringLiteral("/red.html")) + QStringLiteral("\r\n")
                 + s.site.url(QStringLiteral("/blue.html")) + QStringLiteral("\r\n"))
                    .toUtf8());
        f.close();
        const RunResult r = s.snapshot(list);
        QCOMPARE(r.exitCode, 0);
        const QStringList pictures = s.pictures();
        QCOMPARE(pictures.size(), 2);
        // Each picture adds 1 to at most one count. One red and one blue means both pages were
        // taken, rather than one page twice.
        int red = 0, blue = 0;
        for (const QString &name : pictures) {
            const QImage picture(s.content + u'/' + name);
            red += blockAtItsPlace(picture, Qt::red);
            blue += blockAtItsPlace(picture, Qt::blue);
        }
        QCOMPARE(red, 1);
        QCOMPARE(blue, 1);
        QCOMPARE(linesOf(s.content + QStringLiteral("/KorvaCM_DB.txt")).size(), 2);
    }

    void noPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("error");
        // The empty path leaves the address on an unused port, so the connection is refused. The
        // error column is matched by its opening only.
        QTest::newRow("nothing listens") << "" << false << "4net::ERR_CONNECTION_REFUSED";
        QTest::newRow("never answers") << "/stalled.html" << true << "3The page did not finish";
    }
    // One log line, no picture, no copies, and the program still ends.
    void noPage()
    {
        QFETCH(QString, path);
        QFETCH(bool, stall);
        QFETCH(QString, error);
        SnapshotRun s;
        // Without this shorter limit, the stalled row would wait for the browser's own timeout.
        s.box.env.insert(QStringLiteral("KORVA_SNAPSHOT_TIMEOUT_MS"), QStringLiteral("3000"));
        QString address = QStringLiteral("http://127.0.0.1:%1/page.html").arg(KorvaSite::unusedPort());
        if (stall) {
            // The stalled row points at the site instead and tells it to hold that path open.
            address = s.site.url(path);
            QVERIFY(s.site.setMode(QStringLiteral("mode=stall&path=") + path));
        }
        const RunResult r = s.snapshot(address);
        // A failed page still ends the program with exit code 0; the failure shows only in the
        // log.
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = s.log();
        QCOMPARE(lines.size(), 1);
        // The log line is tab-separated: field 2 is "Error", field 3 the address in lower case,
        // and field 4 the message.
        const QStringList fields = lines[0].split(u'\t');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[2], QStringLiteral("Error"));
        QCOMPARE(fields[3], address.toLower());
        QVERIFY2(fields[4].startsWith(error), qPrintable(fields[4]));
        QVERIFY(QDir(s.content).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
        // Neither a half-written file nor a replacement left behind.
        QVERIFY(QDir(s.content).entryList({QStringLiteral("*.tmp"), QStringLiteral("*.new")}, QDir::Files).isEmpty());
    }

    // A local HTML file: its picture beside it, with the page's own relative picture in place.
    void localHtmlFile()
    {
        SnapshotRun s;
        // The folder name holds a space, as does the block's file name, so the page's relative
        // source must resolve with spaces in it.
        const QString folder = s.box.path(QStringLiteral("my pages"));
        QDir().mkpath(folder + QStringLiteral("/parts"));
        QVERIFY(solid(BlockPlace.size(), Qt::green).save(folder + QStringLiteral("/parts/green block.png")));
        QFile f(folder + QStringLiteral("/Welcome.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!doctype html><html><body style='margin:0;background:#ffffff'>"
                "<img src='parts/green block.png' style='position:absolute;left:100px;top:50px'></body></html>");
        f.close();
        const RunResult r = s.snapshot(f.fileName());
        QCOMPARE(r.exitCode, 0);
        // The picture takes the page's name with .jpg, in the page's own folder, not in the
        // content folder.
        const QImage beside(folder + QStringLiteral("/Welcome.jpg"));
        // On failure, the log and the program's stderr are shown together.
        QVERIFY2(beside.size() == QSize(1024, 768), qPrintable(s.log().join(u'\n') + r.err));
        QVERIFY(blockAtItsPlace(beside, Qt::green));
        QVERIFY(s.log().isEmpty());
    }

    // Ctrl+U snapshots the address on the clipboard and shows it in the window.
    void fromTheKeys()
    {
        SnapshotRun s;
        const QString picture = s.box.path(QStringLiteral("start.png"));
        QVERIFY(solid(QSize(200, 150), Qt::black).save(picture));
        Program mirror(s.box, binPath(QStringLiteral("korvacm")), {picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        // The address is put on the clipboard before the key is pressed, since Ctrl+U reads it
        // from there.
        setClipboard(s.site.url(QStringLiteral("/blue.html")));
        key(window, {QStringLiteral("ctrl+u")});
        // Up to 90 seconds, as the snapshot runs behind the open window.
        QVERIFY2(waitFor([&] { return s.pictures().size() == 1; }, 90000), qPrintable(s.log().join(u'\n')));
        QImage shown;
        QVERIFY2(waitFor([&] {
                     shown = grab(window);
                     // The window fits the picture its own way; the block is in view.
                     return shown.width() > 200 && near(shown.pixel(BlockPlace.center()), Qt::blue, BlockTolerance);
                 }, 20000),
                 qPrintable(QStringLiteral("%1x%2 %3").arg(shown.width()).arg(shown.height())
                                .arg(QColor(shown.pixel(BlockPlace.center())).name())));
        // This class has no cleanup slot, so the clipboard is stopped here.
        stopClipboard();
    }

    // Our snapshot tool on its own, from a shell.
    void toolAlone()
    {
        SnapshotRun s;
        const QString out = s.box.path(QStringLiteral("shot one.jpg"));
        RunResult r;
        // Both engine values "0" and "1" must pass.
        for (const QString &engine : {QStringLiteral("0"), QStringLiteral("1")}) {
            QFile::remove(out);
            // The shell passes the tool, address, output and engine as $0 to $3. Each quoted
            // reference stays one word, so "shot one.jpg" reaches the tool whole.
            r = s.box.run(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("\"$0\" /url \"$1\" /out \"$2\" /timeout =60 /engine \"$3\""),
                           binPath(QStringLiteral("webshotcmd")), s.site.url(QStringLiteral("/red.html")), out, engine},
                          120000);
            QVERIFY2(r.exitCode == 0, qPrintable(engine + u' ' + r.err));
            QVERIFY2(blockAtItsPlace(QImage(out), Qt::red), qPrintable(engine));
        }

        // Qt WebEngine knows the page's HTTP status: an error page is no snapshot.
        const QString missing = s.box.path(QStringLiteral("missing.jpg"));
        r = s.box.run(binPath(QStringLiteral("webshotcmd")),
                      {QStringLiteral("/url"), s.site.url(QStringLiteral("/no-such-page.html")), QStringLiteral("/out"),
                       missing, QStringLiteral("/engine"), QStringLiteral("0")},
                      120000);
        // With engine 0, a 404 gives exit code 4 and leaves no output file.
        QCOMPARE(r.exitCode, 4);
        QVERIFY2(r.err.contains(QLatin1String("HTTP status 404")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(missing));

        const QString none = s.box.path(QStringLiteral("none.jpg"));
        // No engine is given here, so the tool's default engine meets the refused connection.
        r = s.box.run(binPath(QStringLiteral("webshotcmd")),
                      {QStringLiteral("/url"), QStringLiteral("http://127.0.0.1:%1/").arg(KorvaSite::unusedPort()),
                       QStringLiteral("/out"), none},
                      120000);
        QCOMPARE(r.exitCode, 4);
        QVERIFY(r.err.contains(QLatin1String("ERR_CONNECTION_REFUSED")));
        QVERIFY(!QFileInfo::exists(none));

        // /url with no value and no /out.
        r = s.box.run(binPath(QStringLiteral("webshotcmd")), {QStringLiteral("/url")});
        QCOMPARE(r.exitCode, 64);
    }
};

// The tests decode, paint and compare pictures in this process, using Qt's image classes.
QTEST_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
