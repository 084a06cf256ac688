// Web page snapshots with a stand-in render engine: where the picture and its copies go, what
// the engine is asked, and that a failure leaves one log line and no picture.
#include "FilesBelow.h"
#include "FakeWebClient.h"
#include "Fakes.h"
#include "config/StartupFacts.h"
#include "snapshot/PageSnapshots.h"
#include "snapshot/SnapshotNames.h"
#include "web/OfflineStore.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Red used for the block painted into every fake page; checks compare against it through near(),
// so JPEG colour drift is tolerated.
const QColor Block(220, 30, 30);
// The block spans x 100..299 and y 50..169, so it still fits inside the smallest clip tested (300
// by 200); its centre is (199, 109).
const QRect BlockPlace(100, 50, 200, 120);

// A page of the window's size, white with a red block.
QImage page(QSize size)
{
    // An opaque format, so the saved snapshot has no alpha to lose.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary QPainter is destroyed at the end of this statement, so painting is finished
    // before the image is returned.
    QPainter(&image).fillRect(BlockPlace, Block);
    return image;
}

// A shared record of the fake engine, kept in the test object and reset in init(): requests holds
// each RenderRequest received, and engines holds each engine number the factory was given.
struct Engine {
    QList<RenderRequest> requests;
    QList<int> engines;
    // Returned only while fails is true.
    RenderResult answer;            // when it fails
    bool fails = false;
};

class FakeRenderer final : public PageRenderer {
public:
    // Holds a reference, so the Engine must outlive every renderer; init() resets it by
    // assignment, which keeps the same object.
    explicit FakeRenderer(Engine &engine) : m_engine(engine) {}
    RenderResult render(const RenderRequest &request, const std::function<void(int)> &progress) override
    {
        m_engine.requests << request;
        // Progress is reported once before either answer, so the callback runs on both the failing
        // and the succeeding path.
        progress(10);
        if (m_engine.fails)
            return m_engine.answer;
        // A full-page request yields a 3000-pixel-tall page at the window's width, e.g. 1024 by
        // 3000, which the "both negative" row expects.
        return {page(request.fullPage ? QSize(request.viewport.width(), 3000) : request.viewport),
                SnapshotError::None, QString()};
    }

private:
    Engine &m_engine;
};

// Supplies the clipboard text and records each shown picture as "WIDTHxHEIGHT file", e.g.
// "1024x768 " followed by the output path.
class Host final : public SnapshotHost {
public:
    QString clipboard;
    QStringList shown;
    QString clipboardText() const override { return clipboard; }
    void showSnapshot(const QImage &picture, const QString &file) override
    {
        shown << QStringLiteral("%1x%2 %3").arg(picture.width()).arg(picture.height()).arg(file);
    }
};


// Reads a file as UTF-8 and splits it on CRLF; a missing file gives an empty list, so an empty
// log() also covers "no log file".
QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // A trailing CRLF leaves an empty last piece: "a\r\nb\r\n" splits to ["a", "b", ""], and this
    // drops the "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first so that paths such as pages/... or bin/... can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open fails the running test and returns from this helper only.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Sets the owner-execute bit so that a written script can be run as the tool.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

bool near(QRgb a, QColor b)
{
    // Each channel must lie within 15 of the target; a difference of 16 fails.
    return qAbs(qRed(a) - b.red()) < 16 && qAbs(qGreen(a) - b.green()) < 16 && qAbs(qBlue(a) - b.blue()) < 16;
}

} // namespace

// QTest runs init() before every test function and every data row, so each one starts with a fresh
// folder, engine, host and PageSnapshots.
class TestPageSnapshots : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Tests change fields after init() (jpegQuality, useSnapshotTool) and then call into
    // snapshots, relying on the change being seen.
    StartupFacts facts;
    FakeClock clock;
    FakeSettings settings;
    FakeSystemInfo system;
    FakeWebClient web;
    std::unique_ptr<OfflineStore> store;
    // Shared with every FakeRenderer that the factory hands out.
    Engine engine;
    Host host;
    std::unique_ptr<PageSnapshots> snapshots;
    QString content;

    // Computes the expected path with the same SnapshotNames functions the code under test uses,
    // so tests check consistency rather than literal names.
    QString output(const QString &address, const QString &suffix = QString(), bool fullPage = false) const
    {
        return SnapshotNames::outputPath(content, SnapshotNames::cleanAddress(address), suffix, fullPage);
    }
    QStringList log() const { return linesOf(content + QStringLiteral("/KorvaCM.Log")); }

private slots:
    void init()
    {
        // Replacing the pointer removes the previous test's temporary folder.
        dir = std::make_unique<QTemporaryDir>();
        content = dir->filePath(QStringLiteral("content"));
        facts = StartupFacts();
        facts.contentFolder = content;
        // The computer name and the system name are both PC1, which gives the latest copy its name
        // "KPic_PC1.jpg" and the log its first field.
        facts.computerName = QStringLiteral("PC1");
        system.computer = QStringLiteral("PC1");
        engine = Engine();
        host = Host();
        // The store must exist before snapshots, which is handed *store.
        store = std::make_unique<OfflineStore>(settings, system, clock, web);
        // The tool is looked for under the temporary folder's bin, where tool() writes its script.
        snapshots = std::make_unique<PageSnapshots>(
            SnapshotServices{facts, clock, *store,
                             [this](int e) -> std::unique_ptr<PageRenderer> {
                                 // Records the engine number asked for; tests expect 0 by default
                                 // and 1 when reflectUrl's last argument is true.
                                 engine.engines << e;
                                 return std::make_unique<FakeRenderer>(engine);
                             },
                             dir->filePath(QStringLiteral("bin"))},
            host);
        QDir().mkpath(content + QStringLiteral("/Archives"));
    }

    // The picture under its name with the block where the page has it, the latest copy, the
    // day's archive copy and the index entry.
    void pageWithItsCopies()
    {
        // Mixed case: the engine gets it as typed, while the file name uses the cleaned form.
        const QString address = QStringLiteral("http://Site.Test/Page");
        // Arguments: the address is used (not the clipboard), no suffix, height 0 and width 0 for
        // the defaults, engine 0.
        QVERIFY(snapshots->reflectUrl(address, true, QString(), 0, 0, false));
        const QString out = output(address);
        QImage picture(out);
        QCOMPARE(picture.size(), QSize(1024, 768));
        QVERIFY(near(picture.pixel(BlockPlace.center()), Block));
        // A point 10 pixels above and left of the block must still be white.
        QVERIFY(near(picture.pixel(BlockPlace.left() - 10, BlockPlace.top() - 10), Qt::white));

        const QString name = QFileInfo(out).fileName();
        // Five files: the day's archive copy, the latest copy, the picture and the two index
        // files.
        QCOMPARE(filesBelow(content), QStringList({"Archives/20260303/" + name, "KPic_PC1.jpg", name,
                                                   "KorvaCM_DB.ini", "KorvaCM_DB.txt"}));
        QCOMPARE(linesOf(content + "/KorvaCM_DB.txt").size(), 1);
        QVERIFY(log().isEmpty());
        // The engine was asked for the page as typed, in a 1024 by 768 window, settling at most 10 s.
        QCOMPARE(engine.requests.size(), 1);
        QCOMPARE(engine.requests[0].address, address);
        QCOMPARE(engine.requests[0].viewport, QSize(1024, 768));
        // Web addresses settle for 10 s; local HTML gets 5 s (see localHtmlFile).
        QCOMPARE(engine.requests[0].settleMs, 10000);
        QCOMPARE(engine.engines, QList<int>{0});
        // Window snapshots choose 80; a full page would choose 75.
        QCOMPARE(snapshots->jpegQuality(), 80);
    }

    void sizesClipAndFullPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fullPage");
        QTest::addColumn<int>("quality");
        QTest::newRow("defaults") << 0 << 0 << QSize(1024, 768) << QSize(1024, 768) << false << 80;
        QTest::newRow("smaller clip") << 300 << 200 << QSize(1024, 768) << QSize(300, 200) << false << 80;
        // A clip larger than the default window grows the window to the clip.
        QTest::newRow("clip larger than the window grows it") << 1280 << 900 << QSize(1280, 900) << QSize(1280, 900)
                                                               << false << 80;
        // The window stays 1024 by 768, and the fake returns 3000 rows; the picture goes to the
        // full-page folder and the quality becomes 75.
        QTest::newRow("both negative: full page") << -1 << -1 << QSize(1024, 768) << QSize(1024, 3000) << true << 75;
        // Only one negative side means no clip and no full page: the defaults apply.
        QTest::newRow("one negative: no clip, normal folder") << -1 << 500 << QSize(1024, 768) << QSize(1024, 768)
                                                              << false << 80;
    }
    void sizesClipAndFullPage()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, window);
        QFETCH(QSize, picture);
        QFETCH(bool, fullPage);
        QFETCH(int, quality);
        const QString address = QStringLiteral("https://site.test/");
        // reflectUrl takes the height before the width.
        QVERIFY(snapshots->reflectUrl(address, true, QString(), height, width, false));
        QCOMPARE(engine.requests.at(0).viewport, window);
        QCOMPARE(engine.requests.at(0).fullPage, fullPage);
        QCOMPARE(QImage(output(address, QString(), fullPage)).size(), picture);
        // The latest copy sits beside the output, so full pages have theirs in the full-page
        // folder.
        QVERIFY(QFileInfo::exists(SnapshotNames::latestCopyPath(output(address, QString(), fullPage), "PC1")));
        QCOMPARE(snapshots->jpegQuality(), quality);
    }

    // Once chosen, the quality stays for the rest of the run; "iq=" chooses it first.
    void qualityStays()
    {
        // A quality given at start outlasts the full-page choice of 75.
        facts.jpegQuality = 55;
        snapshots->takeStartOptions();
        QVERIFY(snapshots->reflectUrl(QStringLiteral("http://a.test/x"), true, QString(), -1, -1, false));
        QCOMPARE(snapshots->jpegQuality(), 55);

        // With 0, takeStartOptions leaves the choice open again: the full-page snapshot fixes 75,
        // and the following window snapshot keeps 75 instead of 80.
        facts.jpegQuality = 0;
        snapshots->takeStartOptions();
        QVERIFY(snapshots->reflectUrl(QStringLiteral("http://a.test/x"), true, QString(), -1, -1, false));
        QVERIFY(snapshots->reflectUrl(QStringLiteral("http://a.test/y"), true, QString(), 0, 0, false));
        QCOMPARE(snapshots->jpegQuality(), 75);
    }

    void secondEngine()
    {
        QVERIFY(snapshots->reflectUrl(QStringLiteral("http://a.test/x"), true, QString(), 0, 0, true));
        QCOMPARE(engine.engines, QList<int>{1});
    }

    // From the keys: the clipboard's address, whatever was passed, shown as the current entry.
    void fromTheKeys()
    {
        // The trailing newline is dropped before the address is used.
        host.clipboard = QStringLiteral("http://clip.test/a\n");
        // false means the clipboard is used and the passed address is ignored.
        QVERIFY(snapshots->reflectUrl(QStringLiteral("http://ignored.test/"), false, QString(), 0, 0, false));
        QCOMPARE(engine.requests.at(0).address, QStringLiteral("http://clip.test/a"));
        // Shown once, with its size and output path.
        QCOMPARE(host.shown, QStringList{"1024x768 " + output(QStringLiteral("http://clip.test/a"))});
    }

    void notAnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "hello";
        QTest::newRow("missing file") << "/no/such/page.html";
    }
    // Neither an address nor a file: nothing is asked, written or logged.
    void notAnAddress()
    {
        QFETCH(QString, address);
        // Returns false, and the log file is not even created.
        QVERIFY(!snapshots->reflectUrl(address, true, QString(), 0, 0, false));
        QVERIFY(engine.requests.isEmpty());
        QVERIFY(!QFileInfo::exists(content + "/KorvaCM.Log"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("asked");
        QTest::newRow("never answers") << 0 << 0 << int(SnapshotError::TimedOut)
                                       << "The page did not finish within 45 seconds" << true;
        QTest::newRow("refused") << 0 << 0 << int(SnapshotError::LoadFailed) << "net::ERR_CONNECTION_REFUSED" << true;
        QTest::newRow("no engine") << 0 << 0 << int(SnapshotError::NoRenderer) << "No page renderer" << true;
        // 20000 pixels wide exceeds the 8192 limit, so it is refused before any engine is asked.
        QTest::newRow("clip beyond the limits") << 20000 << 500 << int(SnapshotError::BeyondLimits)
                                                << "The snapshot would be larger than 8192 pixels a side" << false;
    }
    // One log line in five fields, and neither a picture nor copies nor an index entry.
    void failures()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, error);
        QFETCH(QString, description);
        QFETCH(bool, asked);
        engine.fails = true;
        engine.answer = RenderResult::failure(SnapshotError(error), description);
        QVERIFY(!snapshots->reflectUrl(QStringLiteral("http://Down.Test/Page"), true, QString(), height, width,
                                       false));
        QCOMPARE(engine.requests.size(), asked ? 1 : 0);
        // Only the log file exists: no picture, copies or index.
        QCOMPARE(filesBelow(content), QStringList{"KorvaCM.Log"});
        const QStringList lines = log();
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines[0].split(u'\t');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], QStringLiteral("PC1"));
        // The time field is only checked to be non-empty.
        QVERIFY(!fields[1].isEmpty());
        QCOMPARE(fields[2], QStringLiteral("Error"));
        // The address is logged in its cleaned, lower-case form.
        QCOMPARE(fields[3], QStringLiteral("http://down.test/page"));
        // The error number is followed directly by the description, with no separator.
        QCOMPARE(fields[4], QString::number(error) + description);
    }

    // The picture of a local HTML file lands beside it; the content folder keeps its copy,
    // which the copies and the index refer to.
    void localHtmlFile()
    {
        // The upper-case extension still counts as HTML.
        const QString html = dir->filePath(QStringLiteral("pages/Welcome.HTML"));
        writeFile(html, "<html><body style='background:#fff'>hello</body></html>");
        QVERIFY(snapshots->reflectUrl(html, true, QString(), 0, 0, false));
        // The picture lands in the same folder, with the extension replaced by .jpg.
        const QString beside = dir->filePath(QStringLiteral("pages/Welcome.jpg"));
        QCOMPARE(QImage(beside).size(), QSize(1024, 768));
        // The file's contents are sent as page text, not as an address.
        QCOMPARE(engine.requests.at(0).pageText, true);
        QVERIFY(engine.requests.at(0).html.contains(QLatin1String("hello")));
        QCOMPARE(engine.requests.at(0).settleMs, 5000);
        const QString out = output(html);
        // The content folder's copy is named from "KPic_" and a hash (see tst_snapshotnames).
        QVERIFY(QFileInfo(out).fileName().startsWith(QLatin1String("KPic_")));
        QVERIFY(QFileInfo::exists(out));
        QVERIFY(QFileInfo::exists(content + "/KPic_PC1.jpg"));
        QCOMPARE(linesOf(content + "/KorvaCM_DB.txt").size(), 1);
    }

    // Each line of the list, each name ending in exactly one underscore and the suffix; empty
    // lines and words are passed over.
    void listFile()
    {
        const QString list = dir->filePath(QStringLiteral("list.txt"));
        // An empty line and a non-address among three addresses: exactly three requests.
        writeFile(list, "http://a.test/one\r\n\r\nnot an address\r\nhttp://b.test/two\r\nhttp://c.test/three\r\n");
        // The suffix is passed without an underscore; the names get one underscore before it.
        QVERIFY(snapshots->reflectUrlList(list, true, QStringLiteral("20260303"), 0, 0, false));
        QCOMPARE(engine.requests.size(), 3);
        for (const char *address : {"http://a.test/one", "http://b.test/two", "http://c.test/three"}) {
            const QString out = output(QLatin1String(address), QStringLiteral("_20260303"));
            QVERIFY2(QFileInfo::exists(out), qPrintable(out));
            QVERIFY(!out.contains(QLatin1String("__")));
        }
        // Skipped lines are not logged.
        QVERIFY(log().isEmpty());
    }

    void unreadableList()
    {
        const QString list = dir->filePath(QStringLiteral("missing.txt"));
        QVERIFY(!snapshots->reflectUrlList(list, true, QString(), 0, 0, false));
        const QStringList lines = log();
        QCOMPARE(lines.size(), 1);
        // The log's address field holds the list's path.
        QCOMPARE(lines[0].split(u'\t').value(3), list);
        // Error number 8 is written directly before the message.
        QVERIFY(lines[0].split(u'\t').value(4).startsWith(QLatin1String("8Cannot read the list")));
    }

    void toolArguments()
    {
        // Options and values alternate; width and height appear twice, and an address with a space
        // stays a single argument after "/url".
        QCOMPARE(PageSnapshots::toolArguments(1024, 768, QStringLiteral("/cf/KPic_a.jpg"),
                                              QStringLiteral("http://a.test/?q=1 2")),
                 QStringList({"/bxwidth", "1024", "/bxheight", "768", "/quality", "80", "/width", "1024", "/height",
                              "768", "/timeout", "=15", "/waitimg", ".07", "/out", "/cf/KPic_a.jpg", "/url",
                              "http://a.test/?q=1 2"}));
    }

    void tool_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("logged");
        // The tool is waited for: its picture is there for the copies even when it takes a while.
        QTest::newRow("writes its picture") << QByteArray("#!/bin/sh\nsleep 0.3\ncp \"$RENDERED\" \"${16}\"\n") << true
                                            << "";
        // Exit status 4 and the tool's stderr line make up the log's fourth field.
        QTest::newRow("fails") << QByteArray("#!/bin/sh\necho 'webshotcmd: net::ERR_NAME_NOT_RESOLVED' >&2\nexit 4\n")
                               << false << "4webshotcmd: net::ERR_NAME_NOT_RESOLVED";
        // With an empty script no tool file is written; only the start of the message is checked.
        QTest::newRow("not installed") << QByteArray() << false << "2The snapshot tool is not installed: ";
    }
    void tool()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, made);
        QFETCH(QString, logged);
        const QString rendered = dir->filePath(QStringLiteral("rendered.jpg"));
        // The 64 by 48 picture the script copies as its output.
        QVERIFY(page(QSize(64, 48)).save(rendered));
        qputenv("RENDERED", rendered.toLocal8Bit());
        qputenv("KORVA_HOME", dir->filePath(QStringLiteral("korva")).toLocal8Bit());
        // The script copies $RENDERED to ${16}, which by toolArguments' order is the value after
        // "/out".
        if (!script.isEmpty())
            writeFile(dir->filePath(QStringLiteral("bin/webshotcmd")), script);
        // Switches rendering to the external tool, so no fake engine is asked.
        facts.useSnapshotTool = true;
        const QString address = QStringLiteral("http://tool.test/page");
        QCOMPARE(snapshots->reflectUrl(address, true, QString(), 0, 0, false), made);
        QVERIFY(engine.requests.isEmpty());
        QCOMPARE(QFileInfo::exists(output(address)), made);
        // The latest copy exists only if the tool's picture was there when the copies were made.
        QCOMPARE(QFileInfo::exists(content + "/KPic_PC1.jpg"), made);
        if (logged.isEmpty())
            QVERIFY(log().isEmpty());
        else
            QVERIFY2(log().value(0).split(u'\t').value(4).startsWith(logged), qPrintable(log().value(0)));
    }
};

QTEST_GUILESS_MAIN(TestPageSnapshots)
#include "tst_pagesnapshots.moc"
