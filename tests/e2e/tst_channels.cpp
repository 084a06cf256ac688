// Keywords, channels, the offline store and the touch dial, against the stand-in site on
// 127.0.0.1 and the real program under Xvfb.
#include "E2e.h"
#include "KorvaSite.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace e2e;

namespace {

QByteArray png(QSize size, QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(size, colour).save(&buffer, "PNG");
    return bytes;
}

const QColor PanelColour(0xC0, 0xC0, 0xFF);
constexpr char FeedPath[] = "webfeed/RizoroZuz.asp";

struct ChannelStart {
    KorvaSite site;
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;
    QString share;

    ChannelStart()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("1500"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
        share = box.path(QStringLiteral("share"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.Share"), share});
        site.put(QStringLiteral("pics/red.png"), png({200, 120}, Qt::red));
        site.put(QStringLiteral("pics/blue.png"), png({180, 110}, Qt::blue));
        site.put(QStringLiteral("pics/yellow.png"), png({160, 100}, Qt::yellow));
        feed(QStringLiteral("news"), {QStringLiteral("/pics/red.png"), QStringLiteral("/pics/blue.png")});
        feed(QStringLiteral("105"), {QStringLiteral("/pics/blue.png")});
        feed(QStringLiteral("106"), {QStringLiteral("/pics/yellow.png")});
        QFile start(box.path(QStringLiteral("start.png")));
        start.open(QIODevice::WriteOnly);
        start.write(png({120, 80}, Qt::green));
    }
    void feed(const QString &id, const QStringList &paths) const
    {
        QByteArray body;
        for (const QString &p : paths)
            body += site.url(p).toUtf8() + "\r\n";
        site.put(QLatin1String(FeedPath) + QStringLiteral("?id=") + id, body);
    }
    void start(const QStringList &args = {})
    {
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")),
                                           args.isEmpty() ? QStringList{box.path(QStringLiteral("start.png"))} : args);
        window = mirror->window();
    }
    bool shows(QSize size, QColor colour) const
    {
        return waitFor([&] {
            const QImage shot = grab(window);
            return shot.size() == size && near(shot.pixel(size.width() / 2, size.height() / 2), colour);
        });
    }
    bool panelShown() const
    {
        const QImage shot = grab(window);
        return !shot.isNull() && near(shot.pixel(5, 5), PanelColour);
    }
    // Ctrl+K, the keyword typed into the panel, and Enter.
    void typeInPanel(const QString &keyword)
    {
        key(window, {QStringLiteral("ctrl+k")});
        QVERIFY(waitFor([&] { return panelShown(); }));
        QStringList keys;
        for (QChar c : keyword)
            keys << (c == u'.' ? QStringLiteral("period") : QString(c));
        key(window, keys << QStringLiteral("Return"));
    }
    // Dark pixels where the panel's message stands.
    int messagePixels() const
    {
        const QImage shot = grab(window);
        int dark = 0;
        for (int y = 54; y < 72 && y < shot.height(); ++y)
            for (int x = 38; x < 260 && x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 80;
        return dark;
    }
    bool asked(const QString &id) const
    {
        return site.log().contains(QStringLiteral("GET /") + QLatin1String(FeedPath) + QStringLiteral("?id=") + id);
    }
    QByteArray shareFile(const QString &relative) const
    {
        QFile f(share + u'/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

class TestChannels : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void keywordInThePanelShowsItsFeed()
    {
        ChannelStart c;
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        c.typeInPanel(QStringLiteral("news"));
        QVERIFY(c.shows({200, 120}, Qt::red));
        QVERIFY(c.asked(QStringLiteral("news")));
        // The rest of the feed is the list now.
        key(c.window, {QStringLiteral("Right")});
        QVERIFY(c.shows({180, 110}, Qt::blue));
    }

    void threeDigitsLoadAChannel()
    {
        ChannelStart c;
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        key(c.window, {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5")});
        QVERIFY(c.shows({180, 110}, Qt::blue));
        QVERIFY(c.asked(QStringLiteral("105")));
        // Ctrl+keypad + steps to the next channel.
        rawKeys(c.window, {QStringLiteral("ctrl+KP_Add")});
        QVERIFY(c.shows({160, 100}, Qt::yellow));
    }

    void quotedContentStartAsksTheSiteForTheFeed()
    {
        ChannelStart c;
        // korvacm "content news": one argument holding a blank.
        c.start({QStringLiteral("content news")});
        QVERIFY(c.shows({200, 120}, Qt::red));
        QVERIFY(c.asked(QStringLiteral("news")));
    }

    void feedKeywordLinesAskTheSiteWhenShown()
    {
        ChannelStart c;
        // A "?" line of a feed is a source, as in a playlist: the site names its picture.
        c.site.put(QStringLiteral("utils/getckw.asp?cc=JM&ckw=kw"), c.site.url(QStringLiteral("/pics/blue.png")).toUtf8());
        c.site.put(QLatin1String(FeedPath) + QStringLiteral("?id=mixed"),
                   "?kw\n" + c.site.url(QStringLiteral("/pics/red.png")).toUtf8() + "\n");
        c.start({QStringLiteral("content"), QStringLiteral("mixed")});
        QVERIFY(c.shows({180, 110}, Qt::blue));
        QVERIFY(c.site.log().contains(QStringLiteral("GET /utils/getckw.asp?cc=JM&ckw=kw")));
        key(c.window, {QStringLiteral("Right")});
        QVERIFY(c.shows({200, 120}, Qt::red));
    }

    void unknownKeywordKeepsThePanelWithItsMessage()
    {
        ChannelStart c;
        // A picture from the web, as a feed shows them: shown again, it would fit the window.
        c.start({c.site.url(QStringLiteral("/pics/yellow.png"))});
        QVERIFY(c.shows({160, 100}, Qt::yellow));
        key(c.window, {QStringLiteral("ctrl+k")});
        QVERIFY(waitFor([&] { return c.panelShown(); }));
        // The window smaller than the panel takes the panel's size.
        QVERIFY(waitFor([&] { return geometry(c.window).width() > 250; }));
        const QSize panel = geometry(c.window).size();
        QCOMPARE(c.messagePixels(), 0);
        key(c.window, {QStringLiteral("z"), QStringLiteral("z"), QStringLiteral("Return")});
        QVERIFY(waitFor([&] { return c.asked(QStringLiteral("zz")); }));
        QVERIFY(waitFor([&] { return c.messagePixels() > 20; }));
        // The whole panel stays, to its far corner, with its message whole.
        QCOMPARE(geometry(c.window).size(), panel);
        const QImage shot = grab(c.window);
        QCOMPARE(shot.size(), panel);
        QVERIFY(near(shot.pixel(panel.width() - 2, panel.height() - 2), PanelColour));
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(showsText(shot, QStringLiteral("No Content Available for Keyword"), bold, Qt::black, PanelColour));
        // Esc closes the panel; the picture of before is back.
        key(c.window, {QStringLiteral("Escape")});
        QVERIFY(c.shows({160, 100}, Qt::yellow));
    }

    void keywordPanelShowsItsTextsWhole()
    {
        ChannelStart c;
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        key(c.window, {QStringLiteral("ctrl+k")});
        QVERIFY(waitFor([&] { return c.panelShown() && geometry(c.window).width() > 250; }));
        const QImage shot = grab(c.window);
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(showsText(shot, QStringLiteral("Please enter Korva 411 Service Keyword"), bold, Qt::black, PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("Hide Keyword"), QApplication::font(), Qt::black, PanelColour));
        // The notice wraps inside the panel: its first words and its last word are there.
        QVERIFY(showsText(shot, QStringLiteral("Korva 411 is a content"), QApplication::font(), Qt::black, PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("owners."), QApplication::font(), Qt::black, PanelColour));
        // Nothing runs into the panel's right or bottom edge.
        int edgeInk = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = shot.width() - 3; x < shot.width(); ++x)
                edgeInk += qGray(shot.pixel(x, y)) < 100;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = shot.height() - 3; y < shot.height(); ++y)
                edgeInk += qGray(shot.pixel(x, y)) < 100;
        QCOMPARE(edgeInk, 0);
    }

    void dotLoadsTheSharesPictures()
    {
        ChannelStart c;
        QImage(solid({150, 90}, Qt::magenta)).save(c.share + QStringLiteral("/a.jpg"), "JPG", 95);
        QImage(solid({140, 70}, Qt::cyan)).save(c.share + QStringLiteral("/b.jpg"), "JPG", 95);
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        c.typeInPanel(QStringLiteral("."));
        QVERIFY(c.shows({150, 90}, Qt::magenta));
        key(c.window, {QStringLiteral("Right")});
        QVERIFY(c.shows({140, 70}, Qt::cyan));
    }

    void kioskShowsItsFeedUntilAKey()
    {
        ChannelStart c;
        c.site.put(QStringLiteral("utils/checkie.asp"), "ok");
        // Any query of the feed path: the kiosk's carries its location.
        c.site.put(QLatin1String(FeedPath), c.site.url(QStringLiteral("/pics/red.png")).toUtf8() + "\r\n");
        c.start({QStringLiteral("/s")});
        QVERIFY(c.shows({200, 120}, Qt::red));
        QVERIFY(!c.site.log().filter(QStringLiteral("GET /webfeed/RizoroZuz.asp?id=411&cc=JM&ri=")).isEmpty());
        key(c.window, {QStringLiteral("x")});
        QVERIFY(c.mirror->waitForExit(5000));
    }

    void offlineModeFilesShownPicturesUnderTheKeyword()
    {
        ChannelStart c;
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        // Offline mode off: a shown feed leaves the share alone.
        c.typeInPanel(QStringLiteral("news"));
        QVERIFY(c.shows({200, 120}, Qt::red));
        QCOMPARE(QDir(c.share).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        key(c.window, {QStringLiteral("alt+o")});
        // "Offline Mode Enabled" comes in a message box of its own.
        QString box;
        QVERIFY(waitFor([&] {
            for (const QString &w : c.mirror->windows())
                if (w.trimmed() != c.window)
                    box = w.trimmed();
            return !box.isEmpty();
        }));
        key(box, {QStringLiteral("Return")});
        QVERIFY(waitFor([&] { return c.mirror->windows().size() == 1; }));
        // Alt+O also flips staying on top, which gives the window a new id.
        c.window = c.mirror->window();
        key(c.window, {QStringLiteral("Right")});
        QVERIFY(c.shows({180, 110}, Qt::blue));
        QVERIFY(waitFor([&] { return !c.shareFile(QStringLiteral("news/blue.png")).isEmpty(); }));
        QFile served(c.site.root() + QStringLiteral("/pics/blue.png"));
        QVERIFY(served.open(QIODevice::ReadOnly));
        QCOMPARE(c.shareFile(QStringLiteral("news/blue.png")), served.readAll());
    }

    void dialSwitchesChannels()
    {
        ChannelStart c;
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        key(c.window, {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5")});
        QVERIFY(c.shows({180, 110}, Qt::blue));
        // Ctrl+F8: the dial counts its channels from the keyword, 105.
        key(c.window, {QStringLiteral("ctrl+F8")});
        QString dial;
        QVERIFY(waitFor([&] {
            for (const QString &w : c.mirror->windows())
                if (w.trimmed() != c.window)
                    dial = w.trimmed();
            return !dial.isEmpty();
        }));
        const QRect at = geometry(dial);
        QVERIFY(at.width() > at.height() * 5);
        // Button 2 is channel 106; its centre lies 2400 + 400 twips from the dial's left.
        const int x = (2400 + 400) * at.width() / 11010;
        QVERIFY(x < at.width());
        e2e::x({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                QString::number(at.x() + x), QString::number(at.y() + at.height() / 2), QStringLiteral("click"),
                QStringLiteral("1")});
        QVERIFY(c.shows({160, 100}, Qt::yellow));
        QVERIFY(c.asked(QStringLiteral("106")));
    }

    void stalledFeedGivesUpWithinItsTimeout()
    {
        ChannelStart c;
        QVERIFY(c.site.setMode(QStringLiteral("mode=stall&path=/webfeed/RizoroZuz.asp")));
        c.start();
        QVERIFY(c.shows({120, 80}, Qt::green));
        QElapsedTimer waited;
        waited.start();
        c.typeInPanel(QStringLiteral("slow"));
        QVERIFY(waitFor([&] { return c.site.log().contains(QStringLiteral("cut GET /webfeed/RizoroZuz.asp?id=slow")); },
                        15000));
        QVERIFY(waited.elapsed() < 12000);
        // The window answers again: the message shows, and Esc closes the panel.
        QVERIFY(waitFor([&] { return c.messagePixels() > 20; }));
        key(c.window, {QStringLiteral("Escape")});
        QVERIFY(c.shows({120, 80}, Qt::green));
    }
};

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
