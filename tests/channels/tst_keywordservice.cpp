// The keyword service with a recording host and panel: which road each keyword takes, what
// a feed does to the list, and what the shortcuts open.
#include "Fakes.h"
#include "FakeWebClient.h"
#include "channels/FeedText.h"
#include "channels/KeywordService.h"
#include "config/MeetingPoints.h"
#include "config/StartupFacts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Base address of the fake site: a feed request is this plus WebPath::Feed plus the id, which lets
// roads() cut the id back out of each asked address.
constexpr char Site[] = "http://site.test";

// Builds the full address the fake web client's answers are keyed on; feedAddress(QString()) gives
// the bare prefix, whose length roads() uses to strip addresses down to ids.
QString feedAddress(const QString &id)
{
    return QLatin1String(Site) + QLatin1String(WebPath::Feed) + id;
}

// One object stands in for both the host and the panel view, so the service's calls to either land
// in one ordered list, and tests can check order such as loadFeed before hidePanel.
struct Recorder final : KeywordHost, KeywordPanelView {
    QStringList calls;
    // Returned as the keyword URL; roads() sets it only for the "template" setup, which sends
    // keywords down the template road.
    QString templateAddress;
    // What loadFolder reports; false makes a folder keyword end in noContent instead of hidePanel.
    bool folderHasPictures = true;
    // Answer of slideVertical(); the channel tests expect a slideFrom call only while it is true.
    bool vertical = false;
    // Panel visibility as the service sees it; showPanel and hidePanel flip it, and roads()
    // presets it for the "panel" setup.
    bool visible = false;

    QString keywordUrl() const override { return templateAddress; }
    bool loadFolder(const QString &pattern) override
    {
        calls << QStringLiteral("loadFolder(%1)").arg(pattern);
        return folderHasPictures;
    }
    void pasteAddress(const QString &address) override { calls << QStringLiteral("paste(%1)").arg(address); }
    void loadFeed(const QStringList &entries) override { calls << QStringLiteral("loadFeed(%1)").arg(entries.join(u'|')); }
    bool slideVertical() const override { return vertical; }
    // Records the direction by name so channelsSlideVertically can filter calls for "slideFrom"
    // and compare with the expected row.
    void slideToFirst(bool forward) override { calls << QLatin1String(forward ? "slideFromBelow" : "slideFromAbove"); }

    bool panelVisible() const override { return visible; }
    void showPanel() override { calls << QStringLiteral("showPanel"); visible = true; }
    void hidePanel() override { calls << QStringLiteral("hidePanel"); visible = false; }
    void showNoContent() override { calls << QStringLiteral("noContent"); }
};

} // namespace

// Drives KeywordService through fakes for settings, system folders, launcher, shell and web, with
// the Recorder as host and panel; init() resets every fake before each test so nothing carries
// over between rows.
class TestKeywordService : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    FakeSettings settings;
    FakeSystemInfo system;
    FakeLauncher launcher;
    FakeShell shell;
    FakeWebClient web;
    StartupFacts facts;
    Recorder recorder;
    // Constructed from the fakes reset just before it, so init() must rebuild it after them for
    // each row to start from clean state.
    std::unique_ptr<KeywordService> service;

    // Share folder inside the temporary dir; Setting::Share points here, and results swap this
    // path for SHARE so expected rows do not depend on where the temp dir lives.
    QString share() const { return dir.filePath(QStringLiteral("share")); }

private slots:
    void init()
    {
        // The folder must exist for the "." keywords, which read pictures from it.
        QDir().mkpath(share());
        settings.values = {{QLatin1String(Setting::Share), share()}};
        launcher = FakeLauncher();
        shell = FakeShell();
        web = FakeWebClient();
        // Answers keyed by full address; "nothing" and "a&b=c#d" are given no answer, and their
        // rows expect noContent.
        web.answers[feedAddress(QStringLiteral("news"))] = QStringLiteral("http://p.test/1.jpg\r\nhttp://p.test/2.jpg\r\n");
        web.answers[feedAddress(QStringLiteral("twowords"))] = QStringLiteral("http://p.test/t.jpg");
        web.answers[feedAddress(QStringLiteral("empty"))] = QString();
        web.answers[feedAddress(QStringLiteral("page"))] = QStringLiteral("<html>\n<body>Not here</body>\n</html>");
        // Channels 9, 10 and 11 each answer with one picture for channelsSlideVertically; 12 is
        // left without an answer to act as a failing channel.
        for (const char *channel : {"9", "10", "11"})
            web.answers[feedAddress(QLatin1String(channel))] = QStringLiteral("http://p.test/c%1.jpg").arg(QLatin1String(channel));
        facts = StartupFacts();
        facts.siteBaseUrl = QLatin1String(Site);
        // Reset before the service is made so folderHasPictures is true again and calls is empty.
        recorder = Recorder();
        system.folders = {{SystemInfo::SpecialDesktop, QStringLiteral("/home/u/Desktop")},
                          {SystemInfo::SpecialDocuments, QStringLiteral("/home/u/Documents")},
                          {SystemInfo::SpecialPictures, QStringLiteral("/home/u/Pictures")}};
        service = std::make_unique<KeywordService>(
            KeywordService::Services{settings, system, launcher, shell, web, facts}, recorder, recorder);
    }

    // Setup words: feed loads "news" first, nopictures makes folders empty, panel marks the panel
    // open, template sets the keyword URL; then the keyword, expected recorder calls, feed ids
    // asked and feedMode afterwards.
    void roads_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("asked"); // feed ids asked of the site
        QTest::addColumn<bool>("feedMode");
        QTest::newRow("service keyword loads its feed")
            << "" << "news" << QStringList{"loadFeed(http://p.test/1.jpg|http://p.test/2.jpg)", "hidePanel"}
            << QStringList{"news"} << true;
        QTest::newRow("spaces are taken out of the request")
            << "" << "two words" << QStringList{"loadFeed(http://p.test/t.jpg)", "hidePanel"} << QStringList{"twowords"} << true;
        QTest::newRow("unreachable feed: the list stays") << "" << "nothing" << QStringList{"noContent"}
                                                          << QStringList{"nothing"} << true;
        QTest::newRow("empty feed: the list stays") << "" << "empty" << QStringList{"noContent"} << QStringList{"empty"} << true;
        QTest::newRow("a page is not a list") << "" << "page" << QStringList{"noContent"} << QStringList{"page"} << true;
        // &, = and # are percent-encoded into the id (%26, %3D, %23) so they cannot open another
        // query field; that address has no answer, hence noContent.
        QTest::newRow("a query character stays in the value")
            << "" << "a&b=c#d" << QStringList{"noContent"} << QStringList{"a%26b%3Dc%23d"} << true;
        // A feed was loaded first, yet the folder road leaves feedMode false.
        QTest::newRow(". alone: the share's pictures")
            << "feed" << "." << QStringList{"loadFolder(SHARE/*.jpg)", "hidePanel"} << QStringList{} << false;
        QTest::newRow(". and blanks: the share's pictures")
            << "" << ".  " << QStringList{"loadFolder(SHARE/*.jpg)", "hidePanel"} << QStringList{} << false;
        QTest::newRow(". and a folder: that folder of the share")
            << "" << ".trip" << QStringList{"loadFolder(SHARE/trip/*.jpg)", "hidePanel"} << QStringList{} << false;
        // After the earlier feed, an empty folder shows noContent and feedMode stays true from
        // that feed.
        QTest::newRow(". and an empty folder: the message, feed mode kept")
            << "feed nopictures" << ".trip" << QStringList{"loadFolder(SHARE/trip/*.jpg)", "noContent"} << QStringList{} << true;
        // The path leaving the share is refused before loadFolder, so the only call is noContent.
        QTest::newRow(". climbing out of the share reads nothing")
            << "" << "./../../etc" << QStringList{"noContent"} << QStringList{} << false;
        // %Korva% in the template is replaced by the keyword; the result is pasted and no feed is
        // asked.
        QTest::newRow("template: filled, never a feed")
            << "template" << "cats" << QStringList{"paste(http://k.test/show/cats.txt)", "hidePanel"} << QStringList{} << false;
        // / and ? become %2F and %3F so the keyword cannot alter the template's path or query.
        QTest::newRow("template: the keyword stays one value")
            << "template" << "a/b?c" << QStringList{"paste(http://k.test/show/a%2Fb%3Fc.txt)", "hidePanel"} << QStringList{}
            << false;
        QTest::newRow("empty: the panel opens, nothing is fetched") << "" << "" << QStringList{"showPanel"} << QStringList{}
                                                                    << false;
        // With the panel marked open, the ? keyword's only recorded call is hidePanel.
        QTest::newRow("? with the panel open closes it") << "panel" << "?calc" << QStringList{"hidePanel"} << QStringList{}
                                                         << false;
    }
    void roads()
    {
        QFETCH(QString, setup);
        QFETCH(QString, keyword);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, asked);
        QFETCH(bool, feedMode);
        // Loading "news" first leaves the service in feed mode, which folder rows then expect
        // turned off or kept.
        if (setup.contains(QLatin1String("feed")))
            service->getWebContent(QStringLiteral("news"));
        recorder.folderHasPictures = !setup.contains(QLatin1String("nopictures"));
        recorder.visible = setup.contains(QLatin1String("panel"));
        if (setup.contains(QLatin1String("template")))
            recorder.templateAddress = QStringLiteral("http://k.test/show/%Korva%.txt");
        // Cleared after setup so the setup's own feed is not counted in calls or asked ids.
        recorder.calls.clear();
        web.asked.clear();
        // Attached after setup, so exactly one keywordRequested is expected from the keyword under
        // test on every road, the empty keyword included.
        QSignalSpy requested(service.get(), &KeywordService::keywordRequested);

        service->getWebContent(keyword);

        // replaceInStrings edits the recorder's list in place and returns it, turning temp paths
        // into SHARE before comparing.
        QCOMPARE(recorder.calls.replaceInStrings(share(), QStringLiteral("SHARE")), calls);
        QStringList ids;
        // Each asked address is cut after the feed prefix, so the address for "news" becomes
        // "news".
        for (const QString &a : web.asked)
            ids << a.mid(feedAddress(QString()).size());
        QCOMPARE(ids, asked);
        QCOMPARE(service->feedMode(), feedMode);
        // The keyword is kept as typed, spaces included, even where the request drops them.
        QCOMPARE(service->keyword(), keyword);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toString(), keyword);
        // No feed file is left behind.
        QCOMPARE(QDir::temp().entryList({QStringLiteral("fake-feed-*")}).size(), 0);
    }

    // Kiosk mode appends cc, ri and dg from StartupFacts to the id; the space in region "R 1" is
    // sent as %20.
    void kioskRequestCarriesTheLocation()
    {
        facts.kioskMode = true;
        facts.locale = QStringLiteral("JM");
        facts.region = QStringLiteral("R 1");
        facts.group = QStringLiteral("G");
        service->getWebContent(QStringLiteral("411"));
        QCOMPARE(web.asked, QStringList{feedAddress(QStringLiteral("411&cc=JM&ri=R%201&dg=G"))});
    }

    // previous loads first, then keyword; vertical is the recorder's slideVertical answer; slide
    // is the one expected slide call, empty for none.
    void channelsSlideVertically_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QString>("slide");
        QTest::newRow("higher channel comes from below") << "10" << "11" << true << "slideFromBelow";
        // Channel numbers compare as strings: "10" sorts before "9", so 9 to 10 counts as going
        // down and slides from above.
        QTest::newRow("compared as text: 10 after 9 comes from above") << "9" << "10" << true << "slideFromAbove";
        QTest::newRow("the same channel again comes from above") << "11" << "11" << true << "slideFromAbove";
        QTest::newRow("without vertical slides it simply loads") << "10" << "11" << false << "";
        QTest::newRow("a word never slides") << "10" << "news" << true << "";
        // Channel 12 has no answer, so nothing loads and nothing slides.
        QTest::newRow("a failed channel does not slide") << "10" << "12" << true << "";
    }
    void channelsSlideVertically()
    {
        QFETCH(QString, previous);
        QFETCH(QString, keyword);
        QFETCH(bool, vertical);
        QFETCH(QString, slide);
        service->getWebContent(previous);
        // Set only after the previous channel loaded, so only the second load can slide.
        recorder.vertical = vertical;
        recorder.calls.clear();
        service->getWebContent(keyword);
        const QStringList slides = recorder.calls.filter(QStringLiteral("slideFrom"));
        QCOMPARE(slides, slide.isEmpty() ? QStringList{} : QStringList{slide});
        if (!slide.isEmpty()) // the new list is in place before it slides in
            QVERIFY(recorder.calls.indexOf(slide) > 0 && recorder.calls.first().startsWith(QLatin1String("loadFeed")));
    }

    // Rows: whether the fake launcher reports success, the share's shortcut section text, the ?
    // keyword, program names started and targets opened through the shell.
    void commandKeywords_data()
    {
        QTest::addColumn<bool>("programStarts");
        QTest::addColumn<QString>("ini"); // the share's Keyword.Shortcuts section
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("a program on the path") << true << "" << "?gimp" << QStringList{"gimp.exe"} << QStringList{};
        // When the start fails, the word itself is opened instead.
        QTest::newRow("no such program: the word goes to the desktop") << false << "" << "?notes" << QStringList{"notes.exe"}
                                                                       << QStringList{"notes"};
        // Shortcut names match in any case: "?Notes" finds notes=..., while the program tried
        // keeps the typed case.
        QTest::newRow("a shortcut of the share") << false << "notes=/srv/notes.pdf" << "?Notes" << QStringList{"Notes.exe"}
                                                 << QStringList{"/srv/notes.pdf"};
        QTest::newRow("Desktop in any case") << false << "" << "?DeskTop" << QStringList{"DeskTop.exe"}
                                             << QStringList{"/home/u/Desktop"};
        // A shortcut value that is no path is taken inside the Documents folder from
        // system.folders.
        QTest::newRow("a shortcut naming a word") << false << "work=KorvaPix" << "?work" << QStringList{"work.exe"}
                                                  << QStringList{"/home/u/Documents/KorvaPix"};
        // mirror.share opens the share folder itself, SHARE after replacement.
        QTest::newRow("mirror.share") << false << "" << "?mirror.share" << QStringList{"mirror.share.exe"}
                                      << QStringList{"SHARE"};
        // A word with a slash is never tried as a program, even with a launcher that would
        // succeed; it is opened directly.
        QTest::newRow("a path is no program name") << true << "" << "?/tmp/evil" << QStringList{}
                                                   << QStringList{"/tmp/evil"};
        QTest::newRow("? alone starts and opens nothing") << true << "" << "?" << QStringList{} << QStringList{};
    }
    void commandKeywords()
    {
        QFETCH(bool, programStarts);
        QFETCH(QString, ini);
        QFETCH(QString, keyword);
        QFETCH(QStringList, started);
        QFETCH(QStringList, opened);
        // KorvaCM.ini in the share is rewritten for each row; Truncate drops the previous row's
        // shortcuts.
        QFile f(share() + QStringLiteral("/KorvaCM.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Keyword.Shortcuts]\r\n" + ini.toUtf8() + "\r\n");
        f.close();
        // Decides whether a start counts as done; on failure the service falls back to opening.
        launcher.succeed = programStarts;
        service->getWebContent(keyword);
        QStringList programs;
        // Every start must carry no arguments and the NormalFocus window style.
        for (const auto &s : launcher.starts) {
            programs << s.program;
            QVERIFY(s.arguments.isEmpty());
            QCOMPARE(s.style, WindowStyle::NormalFocus);
        }
        QCOMPARE(programs, started);
        QCOMPARE(shell.opened.replaceInStrings(share(), QStringLiteral("SHARE")), opened);
        // Command keywords never ask the site and leave feed mode off.
        QVERIFY(web.asked.isEmpty());
        QVERIFY(!service->feedMode());
    }

    // Refresh before any feed asks nothing; after "." ends feed mode it still asks nothing, so the
    // one address is the earlier "news"; after "news" again the refresh repeats it, three in all.
    void refreshAsksTheLastKeywordOnlyInFeedMode()
    {
        service->refreshFeed();
        QVERIFY(web.asked.isEmpty());
        service->getWebContent(QStringLiteral("news"));
        service->getWebContent(QStringLiteral(".")); // a folder ends feed mode
        service->refreshFeed();
        QCOMPARE(web.asked.size(), 1);
        service->getWebContent(QStringLiteral("news"));
        service->refreshFeed();
        QCOMPARE(web.asked, (QStringList{feedAddress("news"), feedAddress("news"), feedAddress("news")}));
    }

    // body is the raw bytes a site might send; entries is what FeedText::entries keeps, in order.
    void feedEntries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("CR LF lines") << QByteArray("http://a/1.jpg\r\nhttp://a/2.jpg\r\n")
                                     << QStringList{"http://a/1.jpg", "http://a/2.jpg"};
        // Lines are trimmed, blank ones dropped, and relative paths such as /pics/2.png kept.
        QTest::newRow("bare line feeds and blanks") << QByteArray("\n  http://a/1.jpg \n\n/pics/2.png\n")
                                                    << QStringList{"http://a/1.jpg", "/pics/2.png"};
        // % placeholders pass through untouched.
        QTest::newRow("template sources stay") << QByteArray("%domain1%/content/x.jpg") << QStringList{"%domain1%/content/x.jpg"};
        // Each line is only a name to show: nothing runs it, so a word that looks like a
        // command stays a (missing) file. A leading "-" would read as an option where the
        // picture is handed on, so such a line goes.
        QTest::newRow("lines are names, never run") << QByteArray("?calc\r\nrm -rf /\r\n|cat\r\n-x.jpg\r\n--help\r\nhttp://a/1.jpg")
                                                    << QStringList{"?calc", "rm -rf /", "|cat", "http://a/1.jpg"};
        // A line holding a control character, here ESC, is dropped whole.
        QTest::newRow("control characters") << QByteArray("a\x1b[2J.jpg\r\nb.jpg") << QStringList{"b.jpg"};
        // Once the text reads as HTML, even after leading blank lines, no line is kept, not even
        // the one naming a picture.
        QTest::newRow("a web page") << QByteArray("\r\n  <!DOCTYPE html>\n<html>\n<body>pics/a.jpg</body>\n</html>") << QStringList{};
        // The explicit length 22 keeps the embedded NUL; this binary body gives no entries though
        // it holds a URL.
        QTest::newRow("binary answer") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF http://a/1.jpg", 22) << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void feedEntries()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, entries);
        QCOMPARE(FeedText::entries(body), entries);
    }

    // 500 lines over MaxEntries: the first MaxEntries are kept in order, so the last is number
    // MaxEntries - 1.
    void hugeFeedStopsAtTheListLimit()
    {
        QByteArray body;
        for (int i = 0; i < FeedText::MaxEntries + 500; ++i)
            body += "http://a/" + QByteArray::number(i) + ".jpg\r\n";
        const QStringList entries = FeedText::entries(body);
        QCOMPARE(entries.size(), FeedText::MaxEntries);
        QCOMPARE(entries.last(), QStringLiteral("http://a/%1.jpg").arg(FeedText::MaxEntries - 1));
    }
};

QTEST_GUILESS_MAIN(TestKeywordService)
#include "tst_keywordservice.moc"
