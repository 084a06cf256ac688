// The kiosk as a process: started with /s it shows the feed for its location from the
// stand-in site on 127.0.0.1, and a key ends the process. Keywords, feeds, the keyword panel,
// the offline store and the touch dial are tested on the in-process window
// (tests/app/tst_windowpanels.cpp).
#include "E2e.h"
#include "KorvaSite.h"

#include <QBuffer>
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

constexpr char FeedPath[] = "webfeed/RizoroZuz.asp";

struct ChannelStart {
    KorvaSite site;
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;

    ChannelStart()
    {
        box.initMain();
        box.env.insert(QStringLiteral("KORVA_SITE_BASE"), site.base());
        box.env.insert(QStringLiteral("KORVA_WEB_TIMEOUT_MS"), QStringLiteral("1500"));
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Dovodi.CDS.Locale"), QStringLiteral("JM")});
        site.put(QStringLiteral("pics/red.png"), png({200, 120}, Qt::red));
    }
    void start(const QStringList &args)
    {
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")), args);
        window = mirror->window();
    }
    bool shows(QSize size, QColor colour) const
    {
        return waitFor([&] {
            const QImage shot = grab(window);
            return shot.size() == size && near(shot.pixel(size.width() / 2, size.height() / 2), colour);
        });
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
};

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
