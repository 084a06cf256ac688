// The command line: each option found by its own rule, cut out, and the target that remains.
#include "app/CommandLine.h"

#include <QTest>

using namespace CommandLine;

Q_DECLARE_METATYPE(std::optional<double>)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void join_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringList{"t-30", "/pics/a.jpg"} << "t-30 /pics/a.jpg";
        QTest::newRow("spaces quoted") << QStringList{"/my pics/a b.jpg", "/x.jpg"} << "\"/my pics/a b.jpg\" /x.jpg";
        QTest::newRow("none") << QStringList{} << "";
    }
    void join()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(CommandLine::join(arguments), line);
    }

    void extractText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("foundPos");
        QTest::newRow("to the next space") << "xy=10,20 pic.jpg" << "xy=" << " " << true << "10,20" << 1;
        QTest::newRow("any case") << "a XY=1,2 b" << "xy=" << " " << true << "1,2" << 3;
        QTest::newRow("empty end runs to the end") << "go action=notepad a b" << "action=" << "" << true << "notepad a b" << 4;
        QTest::newRow("end marker missing runs to the end") << "iq=90" << "iq=" << " " << true << "90" << 1;
        QTest::newRow("key kept when not excluded") << "iq=90 x" << "iq=" << " " << false << "iq=90" << 1;
        QTest::newRow("nothing found leaves the position") << "abc" << "xy=" << " " << true << "" << -7;
        QTest::newRow("key at the very end") << "x action=" << "action=" << "" << true << "" << 3;
    }
    void extractText()
    {
        QFETCH(QString, source);
        QFETCH(QString, find);
        QFETCH(QString, end);
        QFETCH(bool, exclude);
        QFETCH(QString, value);
        QFETCH(int, foundPos);
        qint32 pos = -7;
        QCOMPARE(CommandLine::extractText(source, find, end, 1, pos, exclude), value);
        QCOMPARE(pos, foundPos);
    }

    void kioskWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kiosk");
        QTest::newRow("/s") << " /S " << true;
        QTest::newRow("/p with window") << "/p 1234" << true;
        QTest::newRow("/P capital") << "/P:5678" << true;
        QTest::newRow("Z7W any case") << "z7w" << true;
        QTest::newRow("/s inside a line") << "pic /s" << false;
        QTest::newRow("/p and digits") << "/p5678" << true;
        QTest::newRow("a path under /p is a path") << "/pics/a.jpg" << false;
        QTest::newRow("a path under /p2020 is a path") << "/p2020/a.jpg" << false;
    }
    void kioskWords()
    {
        QFETCH(QString, line);
        QFETCH(bool, kiosk);
        QCOMPARE(isKioskLine(line), kiosk);
    }

    // "/s" and "/p" are words of their own; paths under /srv, /snap, /sys, /storage or /pics
    // stay whole wherever they stand.
    void slashOptions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kiosk");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QString>("target");
        QTest::newRow("/s alone") << "/s" << true << false << "";
        QTest::newRow("/S alone with blanks") << " /S " << true << false << "";
        QTest::newRow("/s first") << "/s /pics/*.jpg" << false << true << "/pics/*.jpg";
        QTest::newRow("/s between") << "/a/*.jpg /s /b.jpg" << false << true << "/a/*.jpg /b.jpg";
        QTest::newRow("/S last") << "/pics/*.jpg /S" << false << true << "/pics/*.jpg";
        QTest::newRow("/s twice") << "/s /pics/*.jpg /s" << false << true << "/pics/*.jpg";
        QTest::newRow("/srv first") << "/srv/../tmp/B.jpg A.jpg" << false << false << "/srv/../tmp/B.jpg A.jpg";
        QTest::newRow("/srv between") << "A.jpg /srv/../tmp/B.jpg C.jpg" << false << false << "A.jpg /srv/../tmp/B.jpg C.jpg";
        QTest::newRow("/srv last") << "A.jpg /srv/../tmp/B.jpg" << false << false << "A.jpg /srv/../tmp/B.jpg";
        QTest::newRow("/srv after t-") << "t-60 /srv/../PIC" << false << false << "/srv/../PIC";
        QTest::newRow("/snap first") << "/snap/x/*.jpg /s" << false << true << "/snap/x/*.jpg";
        QTest::newRow("/snap between") << "A.jpg /snap/b.jpg C.jpg" << false << false << "A.jpg /snap/b.jpg C.jpg";
        QTest::newRow("/SYS last") << "A.jpg /SYS/b.jpg" << false << false << "A.jpg /SYS/b.jpg";
        QTest::newRow("/sys alone") << "/sys/pics/*.jpg" << false << false << "/sys/pics/*.jpg";
        QTest::newRow("/s/ is a folder") << "/s/a.jpg" << false << false << "/s/a.jpg";
        QTest::newRow("/s inside quotes") << "\"/my /s dir/*.jpg\"" << false << false << "\"/my /s dir/*.jpg\"";
        QTest::newRow("/p alone") << "/p" << true << false << "";
        QTest::newRow("/p with its window") << "/P 1234" << true << false << "";
        QTest::newRow("/pics first") << "/pics/a.jpg B.jpg" << false << false << "/pics/a.jpg B.jpg";
        QTest::newRow("/pics between") << "A.jpg /pics/b.jpg C.jpg" << false << false << "A.jpg /pics/b.jpg C.jpg";
        QTest::newRow("/p2020 last") << "A.jpg /p2020/b.jpg" << false << false << "A.jpg /p2020/b.jpg";
        QTest::newRow("/p later is no kiosk") << "A.jpg /p" << false << false << "A.jpg /p";
    }
    void slashOptions()
    {
        QFETCH(QString, line);
        QFETCH(bool, kiosk);
        QFETCH(bool, subfolders);
        QFETCH(QString, target);
        QCOMPARE(isKioskLine(line), kiosk);
        if (kiosk)
            return;
        QString rest = line.trimmed();
        const Options o = takeOptions(rest);
        QCOMPARE(o.subfolderSearch, subfolders);
        QCOMPARE(rest, target);
    }

    void dateSuffix_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("rest");
        QTest::newRow("day") << "+day web x" << "20260303" << "web x";
        QTest::newRow("time") << "+TIME web x" << "20260303-0905" << "web x";
        QTest::newRow("hour wins over day and time") << "+hour +day +time web x" << "20260303-09" << "web x";
        QTest::newRow("none") << "web x" << "" << "web x";
    }
    void dateSuffix()
    {
        QFETCH(QString, line);
        QFETCH(QString, suffix);
        QFETCH(QString, rest);
        QCOMPARE(takeDateSuffix(line, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 59))), suffix);
        QCOMPARE(line, rest);
    }

    void options_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("facts");
        // facts: the options that took effect, in a fixed order
        QTest::newRow("t- xy= wh= in order") << "t-30 xy=100,50 wh=800,600 /pics/*.jpg" << "/pics/*.jpg"
                                             << "idle=30 xy=100,50 wh=800,600";
        QTest::newRow("xy= wh= t- in any order") << "xy=100,50 wh=800,600 t-30 +slideshow /pics/*.jpg" << "/pics/*.jpg"
                                                 << "idle=30 xy=100,50 wh=800,600 slideshow";
        QTest::newRow("t- and xy= after the target") << "/pics/*.jpg XY=5,6 t-2.5" << "/pics/*.jpg" << "idle=2 xy=5,6";
        QTest::newRow("t- opening the line reads any word") << "t-shirt.jpg a.jpg" << "a.jpg" << "idle=0";
        QTest::newRow("a later t- word needs a number") << "a.jpg t-shirt.jpg" << "a.jpg t-shirt.jpg" << "";
        QTest::newRow("xy= inside a name is no position") << "/pics/galaxy=1,2.jpg" << "/pics/galaxy=1,2.jpg" << "";
        QTest::newRow("quoted words are one name") << "\"/my pics/t-30\" \"xy=1,2 b.jpg\"" << "\"/my pics/t-30\" \"xy=1,2 b.jpg\"" << "";
        QTest::newRow("refresh= with a 5 in the path") << "refresh=5 /pics/05/a5.jpg" << "/pics/05/a5.jpg" << "refresh=5";
        QTest::newRow("refresh= two digits") << "refresh=12 a.jpg" << "a.jpg" << "refresh=12";
        QTest::newRow("refresh= without a number is ignored") << "refresh=x a.jpg" << "refresh=x a.jpg" << "";
        QTest::newRow("refresh= is exact case") << "REFRESH=5 a.jpg" << "REFRESH=5 a.jpg" << "";
        QTest::newRow("slideshow options are exact") << "+SLIDESHOW a.jpg" << "+SLIDESHOW a.jpg" << "";
        QTest::newRow("slideshow") << "+slideshow a.jpg" << "a.jpg" << "slideshow";
        QTest::newRow("slideshow2 not seen as slideshow") << "+slideshow2 a.jpg" << "a.jpg" << "slideshow horizontal";
        QTest::newRow("slideshow3") << "a.jpg +slideshow3" << "a.jpg" << "slideshow vertical";
        QTest::newRow("Mode=3 any case") << "Mode=3 a.jpg" << "a.jpg" << "mode=2";
        QTest::newRow("mode=4 wins") << "mode=1 mode=4 a.jpg" << "a.jpg" << "mode=3";
        QTest::newRow("mode=2 steps once") << "MODE=2 a.jpg" << "a.jpg" << "mode=1";
        QTest::newRow("space /s anywhere") << "/pics/*.jpg /S" << "/pics/*.jpg" << "subfolders";
        QTest::newRow("action= runs to the end") << "a.jpg action=notepad --x" << "a.jpg" << "action=notepad --x";
        QTest::newRow("action= at the end") << "a.jpg action=" << "a.jpg action=" << "";
        QTest::newRow("FLDR= then action=") << "a.jpg FLDR=/content action=viewer" << "a.jpg" << "action=viewer fldr=/content";
        QTest::newRow("fldr= empty") << "a.jpg fldr=" << "a.jpg" << "";
        QTest::newRow("t-0 switches the timer off") << "t-0 /pics/a.jpg" << "/pics/a.jpg" << "idle=0";
        QTest::newRow("t-15 alone") << "t-15" << "" << "idle=15";
        QTest::newRow("t- halves to even") << "t-2.5 a" << "a" << "idle=2";
        QTest::newRow("t- without a number") << "t- a" << "a" << "idle=0";
        QTest::newRow("xy= without comma is ignored") << "xy=100 a.jpg" << "xy=100 a.jpg" << "";
        QTest::newRow("xy= with nothing after it is ignored") << "xy=10,20" << "xy=10,20" << "";
        QTest::newRow("xy= iq= web+") << "xy=10,20 iq=90 web+ https://example.test/"
                                      << "web+ https://example.test/" << "xy=10,20 iq=90";
        QTest::newRow("iq= not numeric") << "iq=best a.jpg" << "a.jpg" << "";
        QTest::newRow("wh= anywhere") << "a.jpg WH=640,480" << "a.jpg" << "wh=640,480";
        QTest::newRow("wh= without comma is ignored") << "a.jpg wh=640" << "a.jpg wh=640" << "";
    }
    void options()
    {
        QFETCH(QString, line);
        QFETCH(QString, target);
        QFETCH(QString, facts);
        const Options o = takeOptions(line);
        QStringList got;
        if (o.idleGiven)
            got << QStringLiteral("idle=%1").arg(o.idleExitSeconds);
        if (o.posXPx)
            got << QStringLiteral("xy=%1,%2").arg(*o.posXPx).arg(*o.posYPx);
        if (o.fixedWidthPx)
            got << QStringLiteral("wh=%1,%2").arg(*o.fixedWidthPx).arg(*o.fixedHeightPx);
        if (o.jpegQuality)
            got << QStringLiteral("iq=%1").arg(*o.jpegQuality);
        if (o.refreshMinutes)
            got << QStringLiteral("refresh=%1").arg(*o.refreshMinutes);
        if (o.startSlideshow)
            got << QStringLiteral("slideshow");
        if (o.slideHorizontal)
            got << QStringLiteral("horizontal");
        if (o.slideVertical)
            got << QStringLiteral("vertical");
        if (o.mouseModeOption)
            got << QStringLiteral("mode=%1").arg(o.mouseModeOption);
        if (o.subfolderSearch)
            got << QStringLiteral("subfolders");
        if (!o.actionWord.isEmpty())
            got << QStringLiteral("action=") + o.actionWord;
        if (!o.contentFolder.isEmpty())
            got << QStringLiteral("fldr=") + o.contentFolder;
        QCOMPARE(got.join(u' '), facts);
        QCOMPARE(line, target);
    }

    void webSnapshots_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<bool>("firefox");
        QTest::newRow("web") << "web https://a.test/" << true << "https://a.test/" << false << false;
        QTest::newRow("WEB+ tool") << "WEB+ https://a.test/" << true << "https://a.test/" << true << false;
        QTest::newRow("web- other engine") << "web- /pages/a.html" << true << "/pages/a.html" << false << true;
        QTest::newRow("webcam.jpg is a snapshot request") << "webcam.jpg" << true << "am.jpg" << false << false;
        QTest::newRow("not web") << "/pics/web.jpg" << false << "" << false << false;
        QTest::newRow("a quoted path with spaces")
            << "web \"/my pages/a.html\"" << true << "/my pages/a.html" << false << false;
        QTest::newRow("a lone quote stays") << "web \"" << true << "\"" << false << false;
    }
    void webSnapshots()
    {
        QFETCH(QString, line);
        QFETCH(bool, snapshot);
        QFETCH(QString, address);
        QFETCH(bool, tool);
        QFETCH(bool, firefox);
        const auto shot = webSnapshot(line);
        QCOMPARE(bool(shot), snapshot);
        if (shot) {
            QCOMPARE(shot->address, address);
            QCOMPARE(shot->useSnapshotTool, tool);
            QCOMPARE(shot->useFirefox, firefox);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
