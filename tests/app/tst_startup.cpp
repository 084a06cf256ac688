// The start-up sequence: kinds of start, the start counters, and when a usage report goes.
#include "app/MirrorState.h"
#include "app/Startup.h"
#include "config/MeetingPoints.h"

#include "Fakes.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingHost final : public StartupHost {
public:
    QStringList calls;
    bool otherRunning = false;
    void record(const QString &c) { calls << c; }
    void showInformation(const QString &title, const QString &) override { record(QStringLiteral("message ") + title); }
    void About() override { record(QStringLiteral("About")); }
    QString askRegion(const QString &) override { record(QStringLiteral("askRegion")); return QStringLiteral("KG"); }
    bool otherInstanceRunning() override { return otherRunning; }
    QSize screenSizePx() const override { return {1920, 1080}; }
    void showWindow(bool) override {}
    std::optional<QString> FillVariables(const QString &text) override { return text; }
    void DrawSetup() override {}
    void ReflectURL(const QString &a, const QString &, bool, bool) override { record(QStringLiteral("ReflectURL ") + a); }
    void ReflectURLList(const QString &a, const QString &, bool, bool) override { record(QStringLiteral("ReflectURLList ") + a); }
    QString GetSendToFileList(const QString &) override { return {}; }
    void PasteURL(QString &t) override { record(QStringLiteral("PasteURL ") + t); }
    bool LoadImages(const QString &p, bool s) override { record(QStringLiteral("LoadImages %1 %2").arg(p).arg(s)); return true; }
    void LoadImagePlayList(const QString &f, const QString &) override { record(QStringLiteral("LoadImagePlayList ") + f); }
    void Back_Click() override { record(QStringLiteral("Back_Click")); }
    bool GetWebJpeg(QString &a) override { record(QStringLiteral("GetWebJpeg ") + a); return true; }
    bool LoadPictureGdip(const QString &p) override { record(QStringLiteral("LoadPictureGdip ") + p); return false; }
    void GetPictureURL(const QString &s) override { record(QStringLiteral("GetPictureURL ") + s); }
    void showTextCaption(const QString &t) override { record(QStringLiteral("caption ") + t); }
    QString clipboardText() override { return QStringLiteral("clip"); }
    bool showClipboardBitmap() override { record(QStringLiteral("clipboard bitmap")); return true; }
    void GetWebContent(const QString &k) override { record(QStringLiteral("GetWebContent ") + k); }
    void GrabDesktop(const QString &t) override { record(QStringLiteral("GrabDesktop ") + t); }
    void keywordPanelStart() override {}
    void enableTimer1(bool on) override { record(QStringLiteral("Timer1 %1").arg(on)); }
    void StartSlideShow() override { record(QStringLiteral("StartSlideShow")); }
    void finishWindow(int mode) override { record(QStringLiteral("finish %1").arg(mode)); }
};

struct Fixture {
    FakeSettings settings;
    FakeSystemInfo system;
    FakeClock clock;
    RecordingHost host;
    MirrorState state;
    QStringList requests;
    QString exe = QStringLiteral("/opt/korva/korvacm");
    QTemporaryDir temp;

    Fixture()
    {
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
                                     return url.endsWith(QLatin1String("checkie.asp")) ? QStringLiteral("ok") : QString();
                                 },
                                 sites};
        Startup startup(services, host, state, ProgramFile{exe, QStringLiteral("1.0.0")});
        return startup.Load(line);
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
        QCOMPARE(f.host.calls.contains(QStringLiteral("About")), about);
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
        QVERIFY(f.host.calls.contains(QStringLiteral("GetWebContent ") + keyword));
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
        Fixture f;
        f.host.otherRunning = otherRunning;
        QCOMPARE(f.load(line) == Startup::Outcome::Run, runs);
        if (!runs)
            return;
        QVERIFY(f.state.kioskMode);
        QVERIFY(f.state.slideHorizontal);
        QVERIFY(f.host.calls.contains(QStringLiteral("GetWebContent 411")));
        QVERIFY(f.host.calls.contains(QStringLiteral("StartSlideShow")));
        QVERIFY(f.state.instanceLockFile >= 0);
    }

    void targets_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected"); // calls that must be there, in order
        QTest::newRow("empty shows the splash") << "" << QStringList{"GetWebJpeg http://site/images/splash/pro/korvacm.jpg"};
        QTest::newRow("picture file") << "/no/such/pic.jpg" << QStringList{"GetPictureURL /no/such/pic.jpg", "finish 0"};
        QTest::newRow("png over white") << "/no/such/pic.PNG" << QStringList{"LoadPictureGdip /no/such/pic.PNG"};
        QTest::newRow("text caption") << "txt hello there" << QStringList{"caption hello there"};
        QTest::newRow("clipboard text") << "text" << QStringList{"caption clip"};
        QTest::newRow("clipboard bitmap") << "clipboard" << QStringList{"clipboard bitmap"};
        QTest::newRow("content keyword") << "content  news " << QStringList{"GetWebContent news"};
        QTest::newRow("desktop") << "desktop 2" << QStringList{"GrabDesktop desktop 2"};
        QTest::newRow("web snapshot ends") << "web https://page.test/" << QStringList{"ReflectURL https://page.test/"};
        QTest::newRow("options reach the state") << "t-5 mode=4 +slideshow /no/x.jpg"
                                                 << QStringList{"Timer1 1", "GetPictureURL /no/x.jpg", "finish 3", "StartSlideShow"};
    }
    void targets()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        Fixture f;
        f.settings.values[QStringLiteral("Addon.Dovodi")] = QStringLiteral("/opt/korva");
        f.load(line);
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
