// The start-up sequence: kinds of start, the start counters, and when a usage report goes.
#include "app/Startup.h"
#include "config/StartupFacts.h"
#include "config/MeetingPoints.h"
#include "content/Navigator.h"

#include "Fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <QTest>

namespace {

class RecordingHost final : public StartupHost {
public:
    QStringList calls;
    bool otherRunning = false;
    void record(const QString &c) { calls << c; }
    void showInformation(const QString &title, const QString &) override { record(QStringLiteral("message ") + title); }
    void about() override { record(QStringLiteral("about")); }
    QString askRegion(const QString &) override { record(QStringLiteral("askRegion")); return QStringLiteral("KG"); }
    bool otherInstanceRunning() override { return otherRunning; }
    QSize screenSizePx() const override { return {1920, 1080}; }
    std::optional<QString> fillVariables(const QString &text) override { return text; }
    void applyStartOptions() override { record(QStringLiteral("options")); }
    QString sendToFileList(const QString &) override { return {}; }
    bool fetchWebPicture(QString &a) override { record(QStringLiteral("fetchWebPicture ") + a); return true; }
    bool loadPictureOverWhite(const QString &p) override { record(QStringLiteral("loadPictureOverWhite ") + p); return false; }
    void showTextCaption(const QString &t) override { record(QStringLiteral("caption ") + t); }
    QString clipboardText() const override { return QStringLiteral("clip"); }
    bool showClipboardBitmap() override { record(QStringLiteral("clipboard bitmap")); return true; }
    void finishWindow(int mode) override { record(QStringLiteral("finish %1").arg(mode)); }
};

struct Fixture {
    FakeSettings settings;
    FakeSystemInfo system;
    FakeClock clock;
    RecordingHost host;
    FakeLauncher launcher;
    Navigator nav{launcher, settings, QString()};
    StartupFacts state;
    QStringList requests;
    QStringList awaited; // the requests whose answer the start waited for
    QString exe = QStringLiteral("/opt/korva/korvacm");
    QTemporaryDir temp;

    Fixture()
    {
        // A plain picture shows through the navigator.
        QObject::connect(&nav, &Navigator::currentShown, &nav,
                         [this](const QString &s) { host.record(QStringLiteral("loadPicture ") + s); });
        system.temp = temp.path() + u'/';
        settings.values[QStringLiteral("Version")] = QStringLiteral("9.4.2");
        settings.values[QStringLiteral("Signature")] = QStringLiteral("sig");
        settings.values[QStringLiteral("LastRun")] = QStringLiteral("yesterday");
        settings.values[QStringLiteral("Dovodi.CDS.Locale")] = QStringLiteral("JM");
    }

    Startup::Outcome load(const QString &line)
    {
        Sites sites;
        sites.product = QStringLiteral("http://site");
        StartupServices services{settings, system, clock,
                                 [this](const QString &url) {
                                     requests << url;
                                     awaited << url;
                                     return url.endsWith(QLatin1String("checkie.asp")) ? QStringLiteral("ok") : QString();
                                 },
                                 sites, [this](const QString &url) { requests << url; }};
        // Kept, as the window keeps it: a kiosk holds its lock for as long as it runs.
        startup = std::make_unique<Startup>(services, host, nav, state, ProgramFile{exe, QStringLiteral("1.0.0")});
        recordRequests(*startup);
        return startup->load(line);
    }
    std::unique_ptr<Startup> startup;

    // What the start asks of the other subsystems, in the host's record.
    void recordRequests(const Startup &s)
    {
        RecordingHost *h = &host;
        // Each request with one text is recorded as its name and the text.
        const auto recordAs = [h](const QString &name) { return [h, name](const QString &text) { h->record(name + text); }; };
        QObject::connect(&s, &Startup::pageSnapshotRequested, &s, recordAs(QStringLiteral("reflectUrl ")));
        QObject::connect(&s, &Startup::pageListSnapshotRequested, &s, recordAs(QStringLiteral("reflectUrlList ")));
        QObject::connect(&s, &Startup::sendToListRequested, &s, recordAs(QStringLiteral("loadSendToList ")));
        QObject::connect(&s, &Startup::imagesRequested, &s, [h](const QString &p, bool sub) {
            h->record(QStringLiteral("loadImages %1 %2").arg(p).arg(sub));
        });
        QObject::connect(&s, &Startup::playListRequested, &s, recordAs(QStringLiteral("loadPlayList ")));
        QObject::connect(&s, &Startup::webContentRequested, &s, recordAs(QStringLiteral("getWebContent ")));
        QObject::connect(&s, &Startup::desktopGrabRequested, &s, recordAs(QStringLiteral("grabDesktop ")));
        QObject::connect(&s, &Startup::slideshowStartRequested, &s,
                         [h] { h->record(QStringLiteral("toggleSlideshow")); });
    }

    QStringList reports() const
    {
        QStringList out;
        for (const QString &r : requests)
            if (r.contains(QLatin1String("/utils/logapp.asp")))
                out << r;
        return out;
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void usageReportDecision_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("mirrorFolder");
        QTest::addColumn<QString>("lastRunDay");
        QTest::addColumn<QString>("report"); // the part of the address from &action= on, or "" for none
        QTest::addColumn<bool>("about");
        QTest::newRow("first run") << "paste" << "korvacm" << "" << "" << "&action=FirstRun&Value=8&note=" << true;
        QTest::newRow("first start of a day") << "paste" << "korvacm" << "/opt/korva" << "20260302"
                                              << "&action=Reflect&Value=8&note=9.4.2 -yesterday" << false;
        QTest::newRow("later start that day") << "paste" << "korvacm" << "/opt/korva" << "20260303" << "" << false;
        QTest::newRow("kiosk reports every start") << "/s" << "korvacm" << "/opt/korva" << "20260303"
                                                   << "&action=Ice&Value=3&note=9.4.2 -" << false;
    }
    void usageReportDecision()
    {
        QFETCH(QString, line);
        QFETCH(QString, exe);
        QFETCH(QString, mirrorFolder);
        QFETCH(QString, lastRunDay);
        QFETCH(QString, report);
        QFETCH(bool, about);
        Fixture f;
        f.exe = QStringLiteral("/opt/korva/") + exe;
        f.settings.values[QStringLiteral("Addon.Dovodi")] = mirrorFolder;
        f.settings.values[QStringLiteral("Addon.Dovodi.LastRun")] = lastRunDay;
        f.settings.values[QStringLiteral("Addon.Dovodi.Reflections")] = QStringLiteral("7");
        f.settings.values[QStringLiteral("Dovodi.Z7W.Ice")] = QStringLiteral("2");
        f.load(line);
        const QStringList sent = f.reports();
        if (report.isEmpty()) {
            QCOMPARE(sent, QStringList());
        } else {
            QCOMPARE(sent.size(), 1);
            QVERIFY2(sent[0].contains(report), qPrintable(sent[0]));
            QVERIFY(sent[0].startsWith(QLatin1String("http://site/utils/logapp.asp?app=Korva ")));
            QVERIFY(sent[0].contains(QLatin1String("&uid=TR&mid=TESTBOX&vid=1A2B3C&cid=LUMEN&ram=4096&ramfree=2048"
                                                   "&OS=Debian64.6.1.0(SP12)&sc=1&sr=1920%581080")));
        }
        // The start never waits for the report's answer: a site that takes the request and
        // never answers must not hold up the first picture. Only the kiosk's check page,
        // whose answer decides whether the start goes on, is waited for.
        for (const QString &url : std::as_const(f.awaited))
            QVERIFY2(url.endsWith(QLatin1String("/utils/checkie.asp")), qPrintable(url));
        QCOMPARE(f.host.calls.contains(QStringLiteral("about")), about);
    }

    void countersLandInTheStore()
    {
        Fixture f;
        f.settings.values[QStringLiteral("Addon.Dovodi.Reflections")] = QStringLiteral("not a number");
        f.load(QStringLiteral("paste"));
        QCOMPARE(f.settings.values.value(QStringLiteral("Addon.Dovodi")), QStringLiteral("/opt/korva"));
        QCOMPARE(f.settings.values.value(QStringLiteral("Addon.Dovodi.Version")), QStringLiteral("1.0.0"));
        QCOMPARE(f.settings.values.value(QStringLiteral("Addon.Dovodi.LastRun")), QStringLiteral("20260303"));
        QCOMPARE(f.settings.values.value(QStringLiteral("Addon.Dovodi.Reflections")), QStringLiteral("1"));
    }

    void aFinishedStartLeavesTheKeywordNotice()
    {
        Fixture f;
        QVERIFY(f.state.keywordStatus.isEmpty());
        QCOMPARE(f.load(QStringLiteral("paste")), Startup::Outcome::Run);
        QCOMPARE(f.state.keywordStatus,
                 QStringLiteral("Korva 411 is a content delivery service, and is not directly affiliated with the "
                                "owners of the content. All copyrighted\r\ncontent is the property of their "
                                "respective owners.\r\n"));
    }

    void standaloneMessageEndsWithoutWriting()
    {
        Fixture f;
        f.settings.values.remove(QStringLiteral("Signature"));
        QCOMPARE(f.load(QStringLiteral("/pics/a.jpg")), Startup::Outcome::End);
        QCOMPARE(f.host.calls, QStringList{QStringLiteral("message Korva® Dovodi")});
        QCOMPARE(f.settings.writes, QStringList());
        QCOMPARE(f.requests, QStringList());
    }

    void keywordFileNameStartsTheService_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("kiosk");
        QTest::newRow("korvacm-news") << "korvacm-news" << true << "news" << false;
        QTest::newRow("copied korvacm-news (2)") << "korvacm-news (2)" << true << "news" << false;
        QTest::newRow("before the main application ran") << "korvacm-sport" << false << "sport" << false;
        QTest::newRow("alternate brand") << "TamSoRo" << true << "410" << true;
    }
    void keywordFileNameStartsTheService()
    {
        QFETCH(QString, exe);
        QFETCH(bool, initialised);
        QFETCH(QString, keyword);
        QFETCH(bool, kiosk);
        Fixture f;
        f.exe = QStringLiteral("/opt/korva/") + exe;
        if (!initialised)
            f.settings.values.remove(QStringLiteral("Signature"));
        QCOMPARE(f.load(QString()), Startup::Outcome::Run);
        QCOMPARE(f.state.kioskMode, kiosk);
        QCOMPARE(f.settings.values.value(QStringLiteral("Dovodi.ScreenSaver")), keyword);
        QCOMPARE(f.settings.values.value(QStringLiteral("Dovodi.Z7W")).size(), 32);
        QVERIFY(f.host.calls.contains(QStringLiteral("getWebContent ") + keyword));
        QCOMPARE(f.host.calls.contains(QStringLiteral("message Welcome to Korva 411")), !initialised);
    }

    void kioskStarts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("otherRunning");
        QTest::addColumn<bool>("runs");
        QTest::newRow("/s starts the kiosk") << "/s" << false << true;
        QTest::newRow("/P with window") << "/P 1234" << false << true;
        QTest::newRow("another instance ends it") << "/s" << true << false;
    }
    void kioskStarts()
    {
        QFETCH(QString, line);
        QFETCH(bool, otherRunning);
        QFETCH(bool, runs);
        // The kiosk's lock is the user's own, in the runtime folder, not the shared temporary one.
        QTemporaryDir runtime;
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString lock = runtime.filePath(QLatin1String(LocalFile::KioskLock));
        {
            Fixture f;
            f.host.otherRunning = otherRunning;
            QCOMPARE(f.load(line) == Startup::Outcome::Run, runs);
            if (runs) {
                QVERIFY(f.state.kioskMode);
                QVERIFY(f.state.slideHorizontal);
                QVERIFY(f.host.calls.contains(QStringLiteral("getWebContent 411")));
                QVERIFY(f.host.calls.contains(QStringLiteral("toggleSlideshow")));
                QVERIFY(QFile::exists(lock));
                QVERIFY(!QFile::exists(f.system.temp + QLatin1String(LocalFile::KioskLock)));
            }
        }
        // Gone with the kiosk.
        QVERIFY(!QFile::exists(lock));
        qputenv("XDG_RUNTIME_DIR", previous);
    }

    void targets_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected"); // calls that must be there, in order
        QTest::newRow("empty shows the splash") << "" << QStringList{"fetchWebPicture http://site/images/splash/pro/korvacm.jpg"};
        QTest::newRow("picture file") << "/no/such/pic.jpg" << QStringList{"loadPicture /no/such/pic.jpg", "finish 0"};
        QTest::newRow("png over white") << "/no/such/pic.PNG" << QStringList{"loadPictureOverWhite /no/such/pic.PNG"};
        QTest::newRow("text caption") << "txt hello there" << QStringList{"caption hello there"};
        QTest::newRow("clipboard text") << "text" << QStringList{"caption clip"};
        QTest::newRow("clipboard bitmap") << "clipboard" << QStringList{"clipboard bitmap"};
        QTest::newRow("content keyword") << "content  news " << QStringList{"getWebContent news"};
        // One argument holding blanks arrives quoted.
        QTest::newRow("content keyword quoted") << "\"content NEWS\"" << QStringList{"getWebContent NEWS"};
        QTest::newRow("text caption quoted") << "+slideshow \"txt hello there\"" << QStringList{"caption hello there"};
        QTest::newRow("quoted file") << "\"/no/such pic.jpg\"" << QStringList{"loadPicture /no/such pic.jpg"};
        QTest::newRow("desktop") << "desktop 2" << QStringList{"grabDesktop desktop 2"};
        QTest::newRow("web snapshot ends") << "web https://page.test/" << QStringList{"reflectUrl https://page.test/"};
        QTest::newRow("options reach the state") << "t-5 mode=4 +slideshow /no/x.jpg"
                                                 << QStringList{"options", "loadPicture /no/x.jpg", "finish 3", "toggleSlideshow"};
    }
    void targets()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        Fixture f;
        f.settings.values[QStringLiteral("Addon.Dovodi")] = QStringLiteral("/opt/korva");
        f.load(line);
        if (line.startsWith(QLatin1String("t-5")))
            QCOMPARE(f.state.idleExitSeconds, qint16(5));
        qsizetype at = 0;
        for (const QString &call : expected) {
            at = f.host.calls.indexOf(call, at);
            QVERIFY2(at >= 0, qPrintable(call + QStringLiteral(" in ") + f.host.calls.join(QStringLiteral(" | "))));
        }
    }

    void cloneIgnoresTheCommandLine()
    {
        Fixture f;
        f.settings.values[QStringLiteral("Addon.Dovodi")] = QStringLiteral("/opt/korva");
        f.state.isClone = true;
        f.load(QStringLiteral("/pics/a.jpg"));
        QVERIFY(!f.host.calls.join(u'|').contains(QLatin1String("/pics/a.jpg")));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
