// The region question of a kiosk started under another name, the flag window moved with the
// window by another client, and the online update that starts the updater and ends the
// process, on a real display against the stand-in site. The search panel is tested on the
// in-process window (tests/app/tst_windowpanels.cpp).
#include "E2e.h"
#include "KorvaSite.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

// The site is declared before the box, so it is destroyed last: the program ends first, then the
// sandbox, then the site.
struct Start {
    KorvaSite site;
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    // The site address, a 3000 ms web timeout and locale JM go into the sandbox before start()
    // launches any program.
    Start()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("3000"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
    }
    // Creates the parent folders, saves a solid picture and returns its path inside the sandbox.
    QString picture(const QString &relative, QSize size, QColor colour) const
    {
        const QString path = box.path(relative);
        QDir().mkpath(QFileInfo(path).path());
        solid(size, colour).save(path);
        return path;
    }
    // A second call replaces mirror, which destroys the earlier Program object.
    void start(const QStringList &args, const QString &program = binPath(QStringLiteral("korvacm")))
    {
        mirror = std::make_unique<Program>(box, program, args);
        window = mirror->window();
    }
};

} // namespace

class TestPanels : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void regionQuestionOfTheAlternateBrandKiosk()
    {
        Start s;
        s.site.put(QStringLiteral("utils/checkie.asp"), "ok");
        const QString kioskProgram = s.box.path(QStringLiteral("tamsoro"));
        // A symlink, so korvacm runs under the name tamsoro.
        QVERIFY(QFile::link(binPath(QStringLiteral("korvacm")), kioskProgram));
        Program kiosk(s.box, kioskProgram, {});
        const QString dialog = kiosk.window(QStringLiteral("Korva Dovodi: Specify Location"));
        QVERIFY(!dialog.isEmpty());
        // The region must be unset before any keys are sent, so the value checked afterwards comes
        // from the dialog.
        QCOMPARE(s.box.setting(QStringLiteral("Dovodi.CDS.Region")), QString());
        // OK with no row selected chooses nothing (it would store an empty region and close);
        // Down and Up select the first row, and OK then chooses it.
        key(dialog, {QStringLiteral("Return"), QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("Return")});
        // Polled, because the setting is written after the dialog closes; on failure the message
        // shows the region found.
        QVERIFY2(waitFor([&] { return s.box.setting(QStringLiteral("Dovodi.CDS.Region")) == QStringLiteral("KA"); }),
                 qPrintable(QStringLiteral("region: ") + s.box.setting(QStringLiteral("Dovodi.CDS.Region"))));
    }

    void flagWindowFollowsTheWindow()
    {
        Start s;
        // getcountry.asp for JM answers with a flags_tiny address, while the picture is served
        // under flags_small at 48 by 32.
        s.site.put(QStringLiteral("sas/getcountry.asp?flag=JM"), s.site.url(QStringLiteral("/flags_tiny/jm.png")).toUtf8());
        s.site.put(QStringLiteral("flags_small/jm.png"), encoded(solid({48, 32}, Qt::green), "PNG"));
        s.start({s.picture(QStringLiteral("JM_beach.png"), {300, 200}, Qt::blue)});
        // The window must have the picture's size before keys are sent to it.
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(300, 200); }));
        key(s.window, {QStringLiteral("ctrl+i")});
        QString flag;
        // The flag window is the program's other window that is exactly 48 by 32.
        QVERIFY(waitFor([&] {
            for (const QString &w : s.mirror->windows())
                if (w != s.window && geometry(w).size() == QSize(48, 32))
                    flag = w;
            return !flag.isEmpty();
        }));
        // The flag starts at the window's top left corner, the same point it is expected to
        // follow.
        QCOMPARE(geometry(flag).topLeft(), geometry(s.window).topLeft());
        x({QStringLiteral("xdotool"), QStringLiteral("windowmove"), s.window, QStringLiteral("40"), QStringLiteral("60")});
        QVERIFY(waitFor([&] { return geometry(s.window).topLeft() == QPoint(40, 60); }));
        QVERIFY(waitFor([&] { return geometry(flag).topLeft() == QPoint(40, 60); }));
        // The keys move it too.
        key(s.window, {QStringLiteral("ctrl+Down")});
        // One Ctrl+Down moves the window, and with it the flag, from 40,60 to 40,61.
        QVERIFY(waitFor([&] { return geometry(flag).topLeft() == QPoint(40, 61); }));
    }

    void updateStartsTheUpdaterOnlyWhenTheDigestsMatch_data()
    {
        QTest::addColumn<bool>("wrongDigest");
        QTest::newRow("matching digests") << false;
        QTest::newRow("wrong updater digest") << true;
    }
    void updateStartsTheUpdaterOnlyWhenTheDigestsMatch()
    {
        QFETCH(bool, wrongDigest);
        Start s;
        const QString marker = s.box.path(QStringLiteral("updater-ran.txt"));
        s.site.put(QStringLiteral("download/korvacm_version.txt"), "9.9.9");
        s.site.put(QStringLiteral("download/korvacm.exe"), "the new program");
        // The served updater is a shell script that writes its first argument into the marker
        // file.
        s.site.put(QStringLiteral("download/Update.exe"),
                   "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n");
        // Only this row serves an Update.exe.sha256, a 64-character digest line naming Update.exe.
        if (wrongDigest)
            s.site.put(QStringLiteral("download/Update.exe.sha256"), QByteArray(64, '0') + "  Update.exe\n");
        s.start({s.picture(QStringLiteral("start.png"), {200, 100}, Qt::red)});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(200, 100); }));
        key(s.window, {QStringLiteral("u")});

        if (!wrongDigest) {
            QVERIFY(s.mirror->waitForExit(10000));
            // The marker is polled after the exit, because the updater may write it after korvacm
            // has ended.
            QVERIFY(waitFor([&] { return QFile::exists(marker); }));
            QFile f(marker);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString argument = QString::fromUtf8(f.readAll());
            // The argument must begin with the program's path, a '|' and "Korva Dovodi ", and end
            // with the served version.
            QVERIFY2(argument.startsWith(binPath(QStringLiteral("korvacm")) + QStringLiteral("|Korva Dovodi ")), qPrintable(argument));
            QVERIFY2(argument.endsWith(QStringLiteral(" to latest version 9.9.9")), qPrintable(argument));
            return;
        }
        // The message shows; nothing was started and the window stays.
        QVERIFY(waitFor([&] { return s.mirror->windows().size() > 1; }));
        // The log shows the updater was downloaded, so the refusal came after the fetch and not
        // from a failed download.
        QVERIFY(s.site.log().contains(QStringLiteral("GET /download/Update.exe")));
        QVERIFY(s.mirror->running());
        QVERIFY(!QFile::exists(marker));
        // No korvacm-update-* file is left in the temporary folder.
        QCOMPARE(QDir(s.box.tempDir()).entryList({QStringLiteral("korvacm-update-*")}, QDir::AllEntries), QStringList());
    }
};

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
