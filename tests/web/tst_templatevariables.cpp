// Template variables with a fixed clock and scripted random draws; the web variables are
// answered by the stand-in site, whose log shows every request they make.
#include "Fakes.h"
#include "FakeWebClient.h"
#include "KorvaSite.h"
#include "web/Md5.h"
#include "web/NetWebClient.h"
#include "web/TemplateVariables.h"

#include <QLocale>
#include <QTest>

using Draws = QList<double>;

// Date, random and folder variables are filled offline; hour, ip, keyword and wall go through a
// real NetWebClient to the KorvaSite, whose log lists each request as "GET path". init resets the
// log, the draws and the clock before every test function and data row.
class TestTemplateVariables : public QObject {
    Q_OBJECT

    std::unique_ptr<KorvaSite> site;
    // Serves as XDG_CONFIG_HOME and as the system's temp folder for the whole run.
    QTemporaryDir home;
    FakeClock clock;
    // Hands out the queued draws; drawn counts how many were taken, which the rows check.
    FakeRandom random;
    FakeSettings settings;
    FakeSystemInfo system;
    Sites sites;
    std::unique_ptr<NetWebClient> web;
    std::unique_ptr<TemplateVariables> vars;
    // These values come back as %locale%, %region% and %group%; "XX" is also sent as cc and "k" as
    // wid in web requests, and the last is the program folder that %domain0% reads.
    VariableContext context{QStringLiteral("XX"), QStringLiteral("R7"), QStringLiteral("G3"),
                            QStringLiteral("k"), QStringLiteral("/opt/korva/bin")};

    // On success fillVariables replaces text in place and returns the same string; on failure it
    // returns an empty optional and leaves text as it was, as hourThatIsNoNumberFails checks.
    std::optional<QString> fill(QString &text) { return vars->fillVariables(text, context); }

    // Publishes the site's answer for the hour service behind %iHour% and %iDayQ%.
    void setHour(const QByteArray &answer) const { site->put(QStringLiteral("utils/gethour.asp"), answer); }

private slots:
    // Runs once: the environment is set before Sites::load, and the check below shows the product
    // base comes from KORVA_SITE_BASE. The other KORVA_SITE_ variables are cleared so values from
    // the outer environment cannot reach Sites.
    void initTestCase()
    {
        site = std::make_unique<KorvaSite>();
        QVERIFY(site->running());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        for (const char *name : {"KORVA_SITE_PRODUCT", "KORVA_SITE_MAKER", "KORVA_SITE_FOURTH", "KORVA_SITE_FIFTH",
                                 "KORVA_SITE_SIXTH", "KORVA_SITE_FLAG"})
            qunsetenv(name);
        qputenv("KORVA_SITE_BASE", site->base().toLatin1());
        // The secondary site gets a path of its own, so the log tells the two sites apart.
        qputenv("KORVA_SITE_SECONDARY", (site->base() + QStringLiteral("/secondary")).toLatin1());
        sites = Sites::load();
        QCOMPARE(sites.product, site->base());

        system.temp = home.path() + u'/';
        system.folders[SystemInfo::SpecialDocuments] = QStringLiteral("/home/t/Documents");
        system.folders[SystemInfo::SpecialDesktop] = QStringLiteral("/home/t/Desktop");
        system.folders[SystemInfo::SpecialPictures] = QStringLiteral("/home/t/Pictures");
        settings.values[QStringLiteral("Dovodi.Share")] = QStringLiteral("/srv/share");
        settings.values[QStringLiteral("Addon.Dovodi.Share1")] = QStringLiteral("/srv/one");
        // A share whose value holds variables itself: "%d%-%dice%" becomes "%d%-4" after one draw
        // of 0.5, since only %dice%, handled after %share2%, is replaced.
        settings.values[QStringLiteral("Addon.Dovodi.Share2")] = QStringLiteral("%d%-%dice%");
        web = std::make_unique<NetWebClient>(system, clock);
        vars = std::make_unique<TemplateVariables>(clock, random, settings, system, sites, *web);
    }
    void cleanupTestCase()
    {
        vars.reset();
        web.reset();
        site.reset();
    }
    void init()
    {
        site->clearLog();
        random.draws.clear();
        random.drawn = 0;
        // Every row starts at 9:30:15 on 3 March 2026; withoutTheWeb keeps the time and sets its
        // own date.
        clock.at = QDateTime(QDate(2026, 3, 3), QTime(9, 30, 15));
    }

    void withoutTheWeb_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Draws>("draws");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("drawn");
        const QDate march3(2026, 3, 3); // a Tuesday
        // Weekday and month names come from the system locale, so the rows hold in any language;
        // QLocale counts days from Monday as 1, so 2 is Tuesday.
        const QLocale locale = QLocale::system();
        // newRow returns a QTestData reference, so row(...) can be followed by << just as newRow
        // can.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

        // %d-N% is the day number minus N with no step back into the previous month: on the 1st
        // %d-1% gives 0, and on the 3rd %d-5% gives 3 − 5 = −2.
        row("d-1 on the first") << QDate(2026, 3, 1) << "%d-1%" << Draws{} << "0" << 0;
        row("d-5 on the third") << march3 << "%d-5%" << Draws{} << "-2" << 0;
        row("d-2 to d-4") << QDate(2026, 3, 10) << "%d-2%/%d-3%/%d-4%" << Draws{} << "8/7/6" << 0;
        row("d and dd early") << march3 << "%d%/%dd%" << Draws{} << "3/03" << 0;
        row("d and dd late") << QDate(2026, 11, 25) << "%d%/%dd%" << Draws{} << "25/25" << 0;
        row("weekday names") << march3 << "%ddd%/%dddd%" << Draws{}
                             << locale.dayName(2, QLocale::ShortFormat) + u'/' + locale.dayName(2, QLocale::LongFormat) << 0;
        row("m and mm in March") << march3 << "%m%/%mm%" << Draws{} << "3/03" << 0;
        row("m and mm in December") << QDate(2026, 12, 31) << "%m%/%mm%" << Draws{} << "12/12" << 0;
        row("month names") << march3 << "%mmm%/%mmmm%" << Draws{}
                           << locale.monthName(3, QLocale::ShortFormat) + u'/' + locale.monthName(3, QLocale::LongFormat) << 0;
        row("yy and yyyy") << march3 << "%yy%/%yyyy%" << Draws{} << "26/2026" << 0;
        row("yy keeps its zero") << QDate(2005, 1, 1) << "%yy%/%yyyy%" << Draws{} << "05/2005" << 0;
        // %period% joins the year and the two-digit month: March 2026 gives "202603".
        row("period in March") << march3 << "%period%" << Draws{} << "202603" << 0;
        row("dated path") << march3 << "pics/%yyyy%/%mm%/%dd%.jpg" << Draws{} << "pics/2026/03/03.jpg" << 0;
        // With the program folder /opt/korva/bin, %domain0% is "/", so "%domain0%pics" becomes
        // "/pics".
        row("domain0") << march3 << "%domain0%pics" << Draws{} << "/pics" << 0;
        row("content bases") << march3 << "%domain1%|%domain2%|%domain3%|%domain4%|%domain5%|%domain6%" << Draws{}
                             << sites.contentBase(1) + u'|' + sites.contentBase(2) + u'|' + sites.contentBase(3) + u'|'
                                    + sites.contentBase(4) + u'|' + sites.contentBase(5) + u'|' + sites.contentBase(6)
                             << 0;
        // An unset share, %share3%, is filled with nothing and the fill still succeeds.
        row("shares, one missing") << march3 << "%share%|%share1%|%share3%" << Draws{} << "/srv/share|/srv/one|" << 0;
        // Only variables after the one that brought them in are replaced.
        row("a value meets later variables only") << march3 << "%share2%" << Draws{0.5} << "%d%-4" << 1;
        row("look") << march3 << "%look%" << Draws{} << "/srv/share/_Look.jpg" << 0;
        // %r#% gives one digit, 0.55 giving 5, and %r##% keeps a leading zero, 0.07 giving "07".
        row("r# ") << march3 << "%r#%" << Draws{0.55} << "5" << 1;
        row("r## can be 00") << march3 << "%r##%" << Draws{0.0} << "00" << 1;
        row("r## two digits") << march3 << "%r##%" << Draws{0.07} << "07" << 1;
        // %r###% never starts with zero: 0.0 gives 100 and 0.99999999 gives 999; likewise 0.5
        // gives 5500 for four digits and 55000 for five.
        row("r### lowest") << march3 << "%r###%" << Draws{0.0} << "100" << 1;
        row("r### highest") << march3 << "%r###%" << Draws{0.99999999} << "999" << 1;
        row("r####") << march3 << "%r####%" << Draws{0.5} << "5500" << 1;
        row("r#####") << march3 << "%r#####%" << Draws{0.5} << "55000" << 1;
        // Each of the five variables takes a draw of its own, so drawn is 5.
        row("bool tri quad duo dice") << march3 << "%bool%%tri%%quad%%duo%%dice%" << Draws{0.6, 0.7, 0.3, 0.2, 0.99}
                                      << "12116" << 5;
        // A variable that occurs twice is drawn once and both places get the same value: 0.5 gives
        // 4, and the second draw 0.9 is never taken.
        row("same draw twice") << march3 << "%dice%-%dice%" << Draws{0.5, 0.9} << "4-4" << 1;
        // %r#% takes the first draw, 0.1 giving 1, and %dice% the second, 0.9 giving 6, although
        // %dice% comes first in the text: draws follow the order in which variables are handled,
        // not their place in the text.
        row("draws follow the order of variables") << march3 << "%dice% %r#%" << Draws{0.1, 0.9} << "6 1" << 2;
        // Names are matched with their case, so these stay as written and, as the empty log shows,
        // %ihour% and %Wall% make no request.
        row("wrong case left alone") << march3 << "%Dice%|%DICE%|%YYYY%|%Computer%|%ihour%|%Wall%" << Draws{}
                                     << "%Dice%|%DICE%|%YYYY%|%Computer%|%ihour%|%Wall%" << 0;
        row("computer and folders") << march3 << "%computer%|%documents%|%desktop%|%pictures%|%korvapix%" << Draws{}
                                    << "TESTBOX|/home/t/Documents|/home/t/Desktop|/home/t/Pictures|/home/t/Documents/KorvaPix" << 0;
        row("locale region group") << march3 << "%locale%-%region%-%group%" << Draws{} << "XX-R7-G3" << 0;
        row("no variables") << march3 << "/pictures/plain.jpg" << Draws{} << "/pictures/plain.jpg" << 0;
        row("percent signs only") << march3 << "100% sure %notavar% %" << Draws{} << "100% sure %notavar% %" << 0;
        row("question mark inside") << march3 << "http://h/a.jpg?x=1" << Draws{} << "http://h/a.jpg?x=1" << 0;
    }
    void withoutTheWeb()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QFETCH(Draws, draws);
        QFETCH(QString, expected);
        QFETCH(int, drawn);
        // Only the date comes from the row; the time stays 9:30:15.
        clock.at = QDateTime(date, QTime(9, 30, 15));
        for (double d : draws)
            random.draws << d;
        QString inOut = text;
        const std::optional<QString> result = fill(inOut);
        QVERIFY(result);
        QCOMPARE(*result, expected);
        QCOMPARE(inOut, expected); // the caller's text is replaced as well
        QCOMPARE(random.drawn, drawn);
        // The site's log stays empty, so none of these variables reaches the web.
        QCOMPARE(site->log(), QStringList()); // no web request
    }

    void domain0_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << "/opt/korva/bin" << "/";
        QTest::newRow("network share with folder") << "//server/share/korva" << "//server/share";
        QTest::newRow("network share without folder") << "//server/share" << "";
        // A relative folder, or a share with no folder below it, gives an empty %domain0% while
        // the fill still succeeds.
        QTest::newRow("relative") << "korva" << "";
    }
    void domain0()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        VariableContext c = context;
        c.programFolder = folder;
        QString text = QStringLiteral("%domain0%");
        // value_or("failed") keeps a failed fill apart from a successful empty result, which two
        // rows expect.
        QCOMPARE(vars->fillVariables(text, c).value_or(QStringLiteral("failed")), expected);
    }

    void hourVariables_data()
    {
        QTest::addColumn<QByteArray>("hour");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The rows mark where %iDayQ% changes: 3 gives 0 and 4 gives 1, 15 gives 2 and 16 gives 3,
        // and 21 to 23 give 4.
        QTest::newRow("iDayQ at 3") << QByteArray("3") << "%iDayQ%" << "0";
        QTest::newRow("iDayQ at 9") << QByteArray("9") << "%iDayQ%" << "2";
        QTest::newRow("iDayQ at 15") << QByteArray("15") << "%iDayQ%" << "2";
        QTest::newRow("iDayQ at 21") << QByteArray("21") << "%iDayQ%" << "4";
        QTest::newRow("iDayQ at 0") << QByteArray("0") << "%iDayQ%" << "0";
        QTest::newRow("iDayQ at 4") << QByteArray("4") << "%iDayQ%" << "1";
        QTest::newRow("iDayQ at 16") << QByteArray("16") << "%iDayQ%" << "3";
        QTest::newRow("iDayQ at 23") << QByteArray("23") << "%iDayQ%" << "4";
        QTest::newRow("iHour") << QByteArray("15") << "h%iHour%.jpg" << "h15.jpg";
        // Blanks and the line end around the number are dropped.
        QTest::newRow("iHour with a line end") << QByteArray(" 7\r\n") << "%iHour%" << "7";
        QTest::newRow("both, twice each") << QByteArray("21") << "%iDayQ%%iHour%%iDayQ%" << "4214";
    }
    void hourVariables()
    {
        QFETCH(QByteArray, hour);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        setHour(hour);
        // One request per variable, however often it occurs.
        const int asked = (text.contains(QLatin1String("%iDayQ%")) ? 1 : 0) + (text.contains(QLatin1String("%iHour%")) ? 1 : 0);
        QCOMPARE(fill(text).value_or(QStringLiteral("failed")), expected);
        // QStringList(asked, line) repeats the same request line asked times: none, one or two.
        QCOMPARE(site->log(), QStringList(asked, QStringLiteral("GET /utils/gethour.asp")));
    }

    void hourThatIsNoNumberFails_data()
    {
        QTest::addColumn<QByteArray>("hour");
        QTest::addColumn<bool>("served");
        QTest::newRow("empty answer") << QByteArray() << true;
        QTest::newRow("words") << QByteArray("ten") << true;
        // 999999 does not fit in 16 bits, so it counts as no number.
        QTest::newRow("beyond 16 bits") << QByteArray("999999") << true;
        // The site has no answer at that path, so the request itself fails.
        QTest::newRow("site cannot answer") << QByteArray() << false;
    }
    void hourThatIsNoNumberFails()
    {
        QFETCH(QByteArray, hour);
        QFETCH(bool, served);
        if (served)
            setHour(hour);
        else
            site->remove(QStringLiteral("utils/gethour.asp"));
        // A draw is queued for %dice%; whether %dice% comes before or after the hour variable, the
        // whole fill fails and the text stays unchanged.
        random.draws << 0.5;
        for (const QString &text : {QStringLiteral("pic%iHour%-%dice%.jpg"), QStringLiteral("%dice%/%iDayQ%")}) {
            QString inOut = text;
            QVERIFY(!fill(inOut));
            QCOMPARE(inOut, text); // left as it was
        }
    }

    void ipAsksTheSecondarySite()
    {
        site->put(QStringLiteral("secondary/utils/getip.asp"), "203.0.113.7");
        QString text = QStringLiteral("u/%ip%.jpg");
        QCOMPARE(fill(text).value_or(QString()), QStringLiteral("u/") + md5Hex(QStringLiteral("203-0-113-7")) + ".jpg");
        QCOMPARE(site->log(), QStringList{QStringLiteral("GET /secondary/utils/getip.asp")});

        // Without an answer the address is empty and the fill still succeeds.
        site->remove(QStringLiteral("secondary/utils/getip.asp"));
        text = QStringLiteral("%ip%");
        QCOMPARE(fill(text).value_or(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e")); // MD5 of nothing
    }

    void keyword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("expected");
        // Text starting with "?" is a keyword lookup: the rest is filled, its spaces become dots
        // and it is sent as ckw with cc from the context; the answer replaces the whole text.
        QTest::newRow("two words") << "?red apples" << "/utils/getckw.asp?cc=XX&ckw=red.apples" << "http://h/apples.jpg";
        QTest::newRow("variables first") << "?%yyyy% news" << "/utils/getckw.asp?cc=XX&ckw=2026.news" << "/srv/news.txt";
        // A keyword the site does not know gives an empty result rather than a failure.
        QTest::newRow("unknown keyword") << "?nothing here" << "/utils/getckw.asp?cc=XX&ckw=nothing.here" << "";
    }
    void keyword()
    {
        QFETCH(QString, text);
        QFETCH(QString, request);
        QFETCH(QString, expected);
        site->put(QStringLiteral("utils/getckw.asp?cc=XX&ckw=red.apples"), "http://h/apples.jpg");
        site->put(QStringLiteral("utils/getckw.asp?cc=XX&ckw=2026.news"), "/srv/news.txt");
        QCOMPARE(fill(text).value_or(QStringLiteral("failed")), expected);
        QCOMPARE(site->log(), QStringList{QStringLiteral("GET ") + request});
    }

    void wallIsExpandedOnceOnly()
    {
        // The wall answer holds the wall again: it stays as written, with no second request.
        site->put(QStringLiteral("utils/getwall.asp?cc=XX&wid=k"), "A%wall%B%dice%C");
        // The first %dice% takes 0.0, giving 1, and the %dice% that came with the wall answer
        // takes 0.99, giving 6; the %wall% inside the answer stays as written.
        random.draws << 0.0 << 0.99;
        QString text = QStringLiteral("%dice%|%wall%");
        QCOMPARE(fill(text).value_or(QStringLiteral("failed")), QStringLiteral("1|A%wall%B6C"));
        QCOMPARE(site->log(), QStringList{QStringLiteral("GET /utils/getwall.asp?cc=XX&wid=k")});
    }

    // ip goes to the secondary site, wall and keyword to the product site; the keyword is built
    // after %ip% and %wall% are filled, so its request carries the hashed address and the wall
    // answer "w".
    void eachServiceOnItsOwnSite()
    {
        Sites own;
        own.product = QStringLiteral("http://product.test");
        own.secondary = QStringLiteral("http://secondary.test");
        FakeWebClient fake;
        fake.answers[QStringLiteral("http://secondary.test/utils/getip.asp")] = QStringLiteral("10.0.0.1");
        fake.answers[QStringLiteral("http://product.test/utils/gethour.asp")] = QStringLiteral("9");
        fake.answers[QStringLiteral("http://product.test/utils/getwall.asp?cc=XX&wid=k")] = QStringLiteral("w");
        fake.answers[QStringLiteral("http://product.test/utils/getckw.asp?cc=XX&ckw=a.%1-w").arg(md5Hex(QStringLiteral("10-0-0-1")))] =
            QStringLiteral("found");
        TemplateVariables ownVars(clock, random, settings, system, own, fake);
        QString text = QStringLiteral("?a %ip%-%wall%");
        QCOMPARE(ownVars.fillVariables(text, context).value_or(QString()), QStringLiteral("found"));
        // Three requests: ip, then wall, and the third must be the keyword lookup that answered
        // "found".
        QCOMPARE(fake.asked.size(), 3);
        QCOMPARE(fake.asked.at(0), QStringLiteral("http://secondary.test/utils/getip.asp"));
        QCOMPARE(fake.asked.at(1), QStringLiteral("http://product.test/utils/getwall.asp?cc=XX&wid=k"));
    }

    void wallThatCannotBeReachedIsEmpty()
    {
        // An unreachable wall fills as nothing and does not fail, unlike the hour service.
        site->remove(QStringLiteral("utils/getwall.asp?cc=XX&wid=k"));
        QString text = QStringLiteral("[%wall%]");
        QCOMPARE(fill(text).value_or(QStringLiteral("failed")), QStringLiteral("[]"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateVariables)
#include "tst_templatevariables.moc"
