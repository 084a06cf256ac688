// What of the channels only a real display shows: the kiosk ending its process at a key, the
// offline store's message box and the window made anew on top, and the touch dial clicked
// with the real pointer, against the stand-in site on 127.0.0.1. Keywords, feeds and the
// keyword panel are tested on the in-process window (tests/app/tst_windowpanels.cpp).
#include "E2e.h"
#include "KorvaSite.h"

#include <QBuffer>
#include <QDir>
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
};

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
