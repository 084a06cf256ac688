// The search panel, the region question, the flag window and the online update, on a real
// display against the stand-in site.
#include "E2e.h"
#include "KorvaSite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

const QColor PanelColour(192, 192, 255);

struct Start {
    KorvaSite site;
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    Start()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("3000"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
    }
    QString picture(const QString &relative, QSize size, QColor colour) const
    {
        const QString path = box.path(relative);
        QDir().mkpath(QFileInfo(path).path());
        solid(size, colour).save(path);
        return path;
    }
    void start(const QStringList &args, const QString &program = binPath(QStringLiteral("korvacm")))
    {
        mirror = std::make_unique<Program>(box, program, args);
        window = mirror->window();
    }
    bool shows(QSize size, QColor colour, QPoint at) const
    {
        return waitFor([&] {
            const QImage shot = grab(window);
            return shot.size() == size && near(shot.pixel(at), colour);
        });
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

    void searchPanelOverASmallWindow()
    {
        Start s;
        const QString first = s.picture(QStringLiteral("start.png"), {100, 80}, Qt::red);
        s.picture(QStringLiteral("home/Documents/KorvaPix/a cat.jpg"), {220, 150}, Qt::blue);
        s.picture(QStringLiteral("home/Documents/KorvaPix/cats.jpg"), {160, 120}, Qt::green);
        s.picture(QStringLiteral("home/Documents/KorvaPix/dog.jpg"), {180, 130}, Qt::yellow);
        s.start({first});
        QVERIFY(!s.window.isEmpty());
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(100, 80); }));

        // The window takes the panel's size while the panel is open.
        key(s.window, {QStringLiteral("ctrl+f")});
        QVERIFY(waitFor([&] {
            const QSize size = geometry(s.window).size();
            return size.width() > 300 && size.height() > 150;
        }));
        const QSize panel = geometry(s.window).size();
        QVERIFY(s.shows(panel, PanelColour, QPoint(panel.width() - 3, panel.height() - 3)));

        // A word that matches nothing leaves the panel open; Esc gives the window its size back.
        key(s.window, {QStringLiteral("z"), QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("r"),
                       QStringLiteral("a"), QStringLiteral("Return")});
        key(s.window, {QStringLiteral("Escape")});
        QVERIFY(s.shows({100, 80}, Qt::red, QPoint(50, 40)));
        QVERIFY(s.mirror->running());

        // Opened again, a word finds its pictures in the documents folder and shows the first.
        key(s.window, {QStringLiteral("ctrl+f")});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == panel; }));
        // The failed word comes back into the box: clear it first.
        key(s.window, {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("c"), QStringLiteral("a"),
                       QStringLiteral("t"), QStringLiteral("Return")});
        QVERIFY(s.shows({220, 150}, Qt::blue, QPoint(110, 75)));
        key(s.window, {QStringLiteral("Right")});
        QVERIFY(s.shows({160, 120}, Qt::green, QPoint(80, 60)));
    }

    void searchPanelShowsItsHintAndItsTextsWhole()
    {
        Start s;
        const QString first = s.picture(QStringLiteral("start.png"), {100, 80}, Qt::red);
        s.picture(QStringLiteral("home/Documents/KorvaPix/cat.jpg"), {220, 150}, Qt::blue);
        s.start({first});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(100, 80); }));
        // With the window focused, the panel's box takes the focus as it opens.
        x({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), s.window});
        key(s.window, {QStringLiteral("ctrl+f")});
        QVERIFY(waitFor([&] { return geometry(s.window).width() > 300; }));
        const QSize panel = geometry(s.window).size();
        QVERIFY(s.shows(panel, PanelColour, QPoint(panel.width() - 3, panel.height() - 3)));
        const QImage shot = grab(s.window);
        // The box has the focus, and its grey hint stands until something is typed.
        QVERIFY(showsText(shot, QStringLiteral("Search for image content ..."), QApplication::font(), QColor(192, 192, 192),
                          QApplication::palette().color(QPalette::Base)));
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(showsText(shot, QStringLiteral("Korva Dovodi Image Search"), bold, Qt::black, PanelColour));
        for (const char *text : {"KorvaPix Only", "JPEG", "PNG", "Search :", "Documents", "Desktop", "Pictures", "Custom",
                                 "Include Subfolders"})
            QVERIFY2(showsText(shot, QLatin1String(text), QApplication::font(), Qt::black, PanelColour), text);
        QVERIFY(showsText(shot, QStringLiteral("To learn more shortcuts visit ") + s.site.base() + QStringLiteral("/mirror"),
                          QApplication::font(), Qt::black, PanelColour));

        // Enter on the hint searches for nothing: the panel stays open, and the next letter
        // goes into its box in place of the hint.
        key(s.window, {QStringLiteral("Return"), QStringLiteral("c")});
        QVERIFY(waitFor([&] {
            const QImage now = grab(s.window);
            return now.size() == panel
                && !showsText(now, QStringLiteral("Search for image content ..."), QApplication::font(),
                              QColor(192, 192, 192), QApplication::palette().color(QPalette::Base));
        }));
        key(s.window, {QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("Return")});
        QVERIFY(s.shows({220, 150}, Qt::blue, QPoint(110, 75)));
    }

    void regionQuestionOfTheAlternateBrandKiosk()
    {
        Start s;
        s.site.put(QStringLiteral("utils/checkie.asp"), "ok");
        const QString kioskProgram = s.box.path(QStringLiteral("tamsoro"));
        QVERIFY(QFile::link(binPath(QStringLiteral("korvacm")), kioskProgram));
        Program kiosk(s.box, kioskProgram, {});
        const QString dialog = kiosk.window(QStringLiteral("Korva Dovodi: Specify Location"));
        QVERIFY(!dialog.isEmpty());
        QCOMPARE(s.box.setting(QStringLiteral("Dovodi.CDS.Region")), QString());
        // OK with no row selected chooses nothing (it would store an empty region and close);
        // Down and Up select the first row, and OK then chooses it.
        key(dialog, {QStringLiteral("Return"), QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("Return")});
        QVERIFY2(waitFor([&] { return s.box.setting(QStringLiteral("Dovodi.CDS.Region")) == QStringLiteral("KA"); }),
                 qPrintable(QStringLiteral("region: ") + s.box.setting(QStringLiteral("Dovodi.CDS.Region"))));
    }

    void flagWindowFollowsTheWindow()
    {
        Start s;
        s.site.put(QStringLiteral("sas/getcountry.asp?flag=JM"), s.site.url(QStringLiteral("/flags_tiny/jm.png")).toUtf8());
        s.site.put(QStringLiteral("flags_small/jm.png"), encoded(solid({48, 32}, Qt::green), "PNG"));
        s.start({s.picture(QStringLiteral("JM_beach.png"), {300, 200}, Qt::blue)});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(300, 200); }));
        key(s.window, {QStringLiteral("ctrl+i")});
        QString flag;
        QVERIFY(waitFor([&] {
            for (const QString &w : s.mirror->windows())
                if (w != s.window && geometry(w).size() == QSize(48, 32))
                    flag = w;
            return !flag.isEmpty();
        }));
        QCOMPARE(geometry(flag).topLeft(), geometry(s.window).topLeft());
        x({QStringLiteral("xdotool"), QStringLiteral("windowmove"), s.window, QStringLiteral("40"), QStringLiteral("60")});
        QVERIFY(waitFor([&] { return geometry(s.window).topLeft() == QPoint(40, 60); }));
        QVERIFY(waitFor([&] { return geometry(flag).topLeft() == QPoint(40, 60); }));
        // The keys move it too.
        key(s.window, {QStringLiteral("ctrl+Down")});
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
        s.site.put(QStringLiteral("download/Update.exe"),
                   "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n");
        if (wrongDigest)
            s.site.put(QStringLiteral("download/Update.exe.sha256"), QByteArray(64, '0') + "  Update.exe\n");
        s.start({s.picture(QStringLiteral("start.png"), {200, 100}, Qt::red)});
        QVERIFY(waitFor([&] { return geometry(s.window).size() == QSize(200, 100); }));
        key(s.window, {QStringLiteral("u")});

        if (!wrongDigest) {
            QVERIFY(s.mirror->waitForExit(10000));
            QVERIFY(waitFor([&] { return QFile::exists(marker); }));
            QFile f(marker);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString argument = QString::fromUtf8(f.readAll());
            QVERIFY2(argument.startsWith(binPath(QStringLiteral("korvacm")) + QStringLiteral("|Korva Dovodi ")), qPrintable(argument));
            QVERIFY2(argument.endsWith(QStringLiteral(" to latest version 9.9.9")), qPrintable(argument));
            return;
        }
        // The message shows; nothing was started and the window stays.
        QVERIFY(waitFor([&] { return s.mirror->windows().size() > 1; }));
        QVERIFY(s.site.log().contains(QStringLiteral("GET /download/Update.exe")));
        QVERIFY(s.mirror->running());
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(QDir(s.box.tempDir()).entryList({QStringLiteral("korvacm-update-*")}, QDir::AllEntries), QStringList());
    }
};

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
