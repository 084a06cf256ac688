// The search and keyword panels and the channels on the in-process window, with the real web
// client against the stand-in site on 127.0.0.1: the window takes a panel's size while it is
// open and gives it back, a panel's texts show whole, and keywords, channel numbers and feeds
// fill the list.
#include "WindowRig.h"

#include "Fixture.h"
#include "KorvaSite.h"

#include <QElapsedTimer>
#include <QMessageBox>

using namespace e2e;

namespace {

const QColor PanelColour(0xC0, 0xC0, 0xFF);
constexpr char FeedPath[] = "webfeed/RizoroZuz.asp";
constexpr int DocumentsFolder = 5;

QByteArray png(QSize size, QColor colour)
{
    return encoded(solid(size, colour), "PNG");
}

QFont boldFont()
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return bold;
}

// A window on the stand-in site, whose feeds "news", "105" and "106" hold red and blue,
// blue, and yellow pictures; it starts on a green one.
struct OnTheSite {
    KorvaSite site;
    WindowRig rig{site.base()};

    OnTheSite()
    {
        site.put(QStringLiteral("pics/red.png"), png({200, 120}, Qt::red));
        site.put(QStringLiteral("pics/blue.png"), png({180, 110}, Qt::blue));
        site.put(QStringLiteral("pics/yellow.png"), png({160, 100}, Qt::yellow));
        feed(QStringLiteral("news"), {QStringLiteral("/pics/red.png"), QStringLiteral("/pics/blue.png")});
        feed(QStringLiteral("105"), {QStringLiteral("/pics/blue.png")});
        feed(QStringLiteral("106"), {QStringLiteral("/pics/yellow.png")});
        rig.system.folders[DocumentsFolder] = rig.path(QStringLiteral("home/Documents"));
    }
    void feed(const QString &id, const QStringList &paths) const
    {
        QByteArray body;
        for (const QString &p : paths)
            body += site.url(p).toUtf8() + "\r\n";
        site.put(QLatin1String(FeedPath) + QStringLiteral("?id=") + id, body);
    }
    QString start() const { return rig.save(QStringLiteral("start.png"), solid({120, 80}, Qt::green)); }
    bool open(const QStringList &arguments)
    {
        return rig.open(arguments) && rig.activate();
    }
    bool shows(QSize size, QColor colour) const
    {
        return rig.shows(size, colour, QPoint(size.width() / 2, size.height() / 2), 12);
    }
    bool panelShown() const
    {
        const QImage shot = rig.shot();
        return !shot.isNull() && near(shot.pixel(5, 5), PanelColour);
    }
    // Ctrl+K, the keyword typed into the panel, and Enter.
    bool typeInPanel(const QString &keyword)
    {
        rig.key(Qt::Key_K, Qt::ControlModifier);
        if (!rig.waitFor([&] { return panelShown(); }))
            return false;
        rig.type(keyword);
        rig.key(Qt::Key_Return);
        return true;
    }
    // Dark pixels where the panel's message stands.
    int messagePixels() const
    {
        const QImage shot = rig.shot();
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
};

} // namespace

class TestWindowPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As the end-to-end runs had it: a stalled feed gives up soon.
        qputenv("KORVA_WEB_TIMEOUT_MS", "1500");
    }

    // The search panel over a window smaller than itself: the window takes the panel's size;
    // a word that matches nothing leaves the panel open and Esc gives the size back; a word
    // that matches shows the first picture found in the documents folder, and Right the next.
    void searchPanelOverASmallWindow()
    {
        OnTheSite c;
        c.rig.picture(QStringLiteral("home/Documents/KorvaPix/a cat.jpg"), {220, 150}, Qt::blue);
        c.rig.picture(QStringLiteral("home/Documents/KorvaPix/cats.jpg"), {160, 120}, Qt::green);
        c.rig.picture(QStringLiteral("home/Documents/KorvaPix/dog.jpg"), {180, 130}, Qt::yellow);
        QVERIFY(c.open({c.rig.picture(QStringLiteral("start.png"), {100, 80}, Qt::red)}));
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->size() == QSize(100, 80); }));

        c.rig.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->width() > 300 && c.rig.window->height() > 150; }));
        const QSize panel = c.rig.window->size();
        QVERIFY(c.rig.shows(panel, PanelColour, QPoint(panel.width() - 3, panel.height() - 3)));

        c.rig.type(QStringLiteral("zebra"));
        c.rig.key(Qt::Key_Return);
        c.rig.key(Qt::Key_Escape);
        QVERIFY(c.rig.shows({100, 80}, Qt::red, QPoint(50, 40)));
        QVERIFY(c.rig.window->isVisible());

        c.rig.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->size() == panel; }));
        // The failed word comes back into the box: clear it first.
        c.rig.key(Qt::Key_A, Qt::ControlModifier);
        c.rig.key(Qt::Key_Backspace);
        c.rig.type(QStringLiteral("cat"));
        c.rig.key(Qt::Key_Return);
        QVERIFY(c.rig.shows({220, 150}, Qt::blue, QPoint(110, 75)));
        c.rig.key(Qt::Key_Right);
        QVERIFY(c.rig.shows({160, 120}, Qt::green, QPoint(80, 60)));
    }

    // The search panel's box takes the focus as it opens and shows its grey hint until
    // something is typed; every text of the panel shows whole. Enter on the hint searches
    // for nothing, and the next letter goes into the box in place of the hint.
    void searchPanelShowsItsHintAndItsTextsWhole()
    {
        OnTheSite c;
        c.rig.picture(QStringLiteral("home/Documents/KorvaPix/cat.jpg"), {220, 150}, Qt::blue);
        QVERIFY(c.open({c.rig.picture(QStringLiteral("start.png"), {100, 80}, Qt::red)}));
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->size() == QSize(100, 80); }));
        c.rig.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->width() > 300; }));
        const QSize panel = c.rig.window->size();
        QVERIFY(c.rig.shows(panel, PanelColour, QPoint(panel.width() - 3, panel.height() - 3)));
        const QImage shot = c.rig.shot();
        const QColor hintInk(192, 192, 192);
        const QColor boxColour = QApplication::palette().color(QPalette::Base);
        QVERIFY(showsText(shot, QStringLiteral("Search for image content ..."), QApplication::font(), hintInk, boxColour));
        QVERIFY(showsText(shot, QStringLiteral("Korva Dovodi Image Search"), boldFont(), Qt::black, PanelColour));
        for (const char *text : {"KorvaPix Only", "JPEG", "PNG", "Search :", "Documents", "Desktop", "Pictures", "Custom",
                                 "Include Subfolders"})
            QVERIFY2(showsText(shot, QLatin1String(text), QApplication::font(), Qt::black, PanelColour), text);
        QVERIFY(showsText(shot, QStringLiteral("To learn more shortcuts visit ") + c.site.base() + QStringLiteral("/mirror"),
                          QApplication::font(), Qt::black, PanelColour));

        c.rig.key(Qt::Key_Return);
        c.rig.type(QStringLiteral("c"));
        QVERIFY(c.rig.waitFor([&] {
            const QImage now = c.rig.shot();
            return now.size() == panel
                && !showsText(now, QStringLiteral("Search for image content ..."), QApplication::font(), hintInk, boxColour);
        }));
        c.rig.type(QStringLiteral("at"));
        c.rig.key(Qt::Key_Return);
        QVERIFY(c.rig.shows({220, 150}, Qt::blue, QPoint(110, 75)));
    }

    // Ways to a feed, each asking the site for it: the picture shown first, then Right (or
    // Ctrl with the keypad's +, the next channel) and the picture it goes to.
    void feedsFillTheList_data()
    {
        QTest::addColumn<QString>("how"); // "panel:WORD", "keys:DIGITS" or "start:ARGUMENTS"
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<bool>("nextChannel");
        QTest::addColumn<QColor>("then");
        QTest::newRow("keyword in the panel") << "panel:news" << "news" << QColor(Qt::red) << false << QColor(Qt::blue);
        QTest::newRow("three digits, then Ctrl+keypad +")
            << "keys:105" << "105" << QColor(Qt::blue) << true << QColor(Qt::yellow);
        // korvacm "content news": one argument holding a blank.
        QTest::newRow("quoted content start") << "start:content news" << "news" << QColor(Qt::red) << false
                                              << QColor(Qt::blue);
    }
    void feedsFillTheList()
    {
        QFETCH(QString, how);
        QFETCH(QString, feed);
        QFETCH(QColor, first);
        QFETCH(bool, nextChannel);
        QFETCH(QColor, then);
        const QMap<QRgb, QSize> sizes{{QColor(Qt::red).rgb(), {200, 120}},
                                      {QColor(Qt::blue).rgb(), {180, 110}},
                                      {QColor(Qt::yellow).rgb(), {160, 100}}};
        OnTheSite c;
        const QString way = how.section(u':', 0, 0), what = how.section(u':', 1);
        QVERIFY(c.open({way == QLatin1String("start") ? what : c.start()}));
        if (way != QLatin1String("start")) {
            QVERIFY(c.shows({120, 80}, Qt::green));
            if (way == QLatin1String("panel"))
                QVERIFY(c.typeInPanel(what));
            else
                c.rig.type(what);
        }
        QVERIFY(c.shows(sizes.value(first.rgb()), first));
        QVERIFY(c.asked(feed));
        if (nextChannel)
            c.rig.key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        else
            c.rig.key(Qt::Key_Right);
        QVERIFY(c.shows(sizes.value(then.rgb()), then));
    }

    // A "?" line of a feed is a source, as in a playlist: the site names its picture.
    void feedKeywordLinesAskTheSiteWhenShown()
    {
        OnTheSite c;
        c.site.put(QStringLiteral("utils/getckw.asp?cc=JM&ckw=kw"), c.site.url(QStringLiteral("/pics/blue.png")).toUtf8());
        c.site.put(QLatin1String(FeedPath) + QStringLiteral("?id=mixed"),
                   "?kw\n" + c.site.url(QStringLiteral("/pics/red.png")).toUtf8() + "\n");
        QVERIFY(c.open({QStringLiteral("content"), QStringLiteral("mixed")}));
        QVERIFY(c.shows({180, 110}, Qt::blue));
        QVERIFY(c.site.log().contains(QStringLiteral("GET /utils/getckw.asp?cc=JM&ckw=kw")));
        c.rig.key(Qt::Key_Right);
        QVERIFY(c.shows({200, 120}, Qt::red));
    }

    // An unknown keyword: the whole panel stays, to its far corner, with its message whole;
    // Esc closes it and the web picture of before is back.
    void unknownKeywordKeepsThePanelWithItsMessage()
    {
        OnTheSite c;
        QVERIFY(c.open({c.site.url(QStringLiteral("/pics/yellow.png"))}));
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->size() == QSize(160, 100); }, 20000));
        QVERIFY(c.shows({160, 100}, Qt::yellow));
        c.rig.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(c.rig.waitFor([&] { return c.panelShown(); }));
        // The window smaller than the panel takes the panel's size.
        QVERIFY(c.rig.waitFor([&] { return c.rig.window->width() > 250; }));
        const QSize panel = c.rig.window->size();
        QCOMPARE(c.messagePixels(), 0);
        c.rig.type(QStringLiteral("zz"));
        c.rig.key(Qt::Key_Return);
        QVERIFY(c.rig.waitFor([&] { return c.asked(QStringLiteral("zz")); }));
        QVERIFY(c.rig.waitFor([&] { return c.messagePixels() > 20; }));
        QCOMPARE(c.rig.window->size(), panel);
        const QImage shot = c.rig.shot();
        QCOMPARE(shot.size(), panel);
        QVERIFY(near(shot.pixel(panel.width() - 2, panel.height() - 2), PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("No Content Available for Keyword"), boldFont(), Qt::black, PanelColour));
        c.rig.key(Qt::Key_Escape);
        QVERIFY(c.shows({160, 100}, Qt::yellow));
    }

    // The keyword panel's texts show whole, the notice wrapped inside it, and nothing runs
    // into its right or bottom edge.
    void keywordPanelShowsItsTextsWhole()
    {
        OnTheSite c;
        QVERIFY(c.open({c.start()}));
        QVERIFY(c.shows({120, 80}, Qt::green));
        c.rig.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(c.rig.waitFor([&] { return c.panelShown() && c.rig.window->width() > 250; }));
        const QImage shot = c.rig.shot();
        QVERIFY(showsText(shot, QStringLiteral("Please enter Korva 411 Service Keyword"), boldFont(), Qt::black, PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("Hide Keyword"), QApplication::font(), Qt::black, PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("Korva 411 is a content"), QApplication::font(), Qt::black, PanelColour));
        QVERIFY(showsText(shot, QStringLiteral("owners."), QApplication::font(), Qt::black, PanelColour));
        int edgeInk = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = shot.width() - 3; x < shot.width(); ++x)
                edgeInk += qGray(shot.pixel(x, y)) < 100;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = shot.height() - 3; y < shot.height(); ++y)
                edgeInk += qGray(shot.pixel(x, y)) < 100;
        QCOMPARE(edgeInk, 0);
    }

    // "." in the keyword panel loads the share's pictures.
    void dotLoadsTheSharesPictures()
    {
        OnTheSite c;
        solid({150, 90}, Qt::magenta).save(c.rig.share() + QStringLiteral("/a.jpg"), "JPG", 95);
        solid({140, 70}, Qt::cyan).save(c.rig.share() + QStringLiteral("/b.jpg"), "JPG", 95);
        QVERIFY(c.open({c.start()}));
        QVERIFY(c.shows({120, 80}, Qt::green));
        QVERIFY(c.typeInPanel(QStringLiteral(".")));
        QVERIFY(c.shows({150, 90}, Qt::magenta));
        c.rig.key(Qt::Key_Right);
        QVERIFY(c.shows({140, 70}, Qt::cyan));
    }

    // Offline mode off, a shown feed leaves the share alone; Alt+O turns it on (its message
    // box answered with Enter), and the next web picture shown is kept in the share under the
    // keyword, byte for byte as the site served it.
    void offlineModeFilesShownPicturesUnderTheKeyword()
    {
        OnTheSite c;
        QVERIFY(c.open({c.start()}));
        QVERIFY(c.shows({120, 80}, Qt::green));
        QVERIFY(c.typeInPanel(QStringLiteral("news")));
        QVERIFY(c.shows({200, 120}, Qt::red));
        QCOMPARE(QDir(c.rig.share()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("_ZirediDOR")});
        // The message box waits in its own loop: it is answered from there.
        QString message;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start(20);
        c.rig.key(Qt::Key_O, Qt::AltModifier);
        QVERIFY(c.rig.waitFor([&] { return !message.isEmpty(); }));
        answer.stop();
        QVERIFY2(message.contains(QStringLiteral("Offline Mode Enabled")), qPrintable(message));
        QVERIFY(c.rig.window && c.rig.window->isVisible());
        c.rig.key(Qt::Key_Right);
        QVERIFY(c.shows({180, 110}, Qt::blue));
        QVERIFY(c.rig.waitFor([&] { return !fixture::read(c.rig.share() + QStringLiteral("/news/blue.png")).isEmpty(); }));
        QCOMPARE(fixture::read(c.rig.share() + QStringLiteral("/news/blue.png")),
                 fixture::read(c.site.root() + QStringLiteral("/pics/blue.png")));
    }

    // Ctrl+F8 opens the touch dial, which counts its channels from the keyword on show (105):
    // a click on its button 2, whose centre lies 2400 + 400 twips from its left, loads 106.
    void dialSwitchesChannels()
    {
        OnTheSite c;
        QVERIFY(c.open({c.start()}));
        QVERIFY(c.shows({120, 80}, Qt::green));
        c.rig.type(QStringLiteral("105"));
        QVERIFY(c.shows({180, 110}, Qt::blue));
        c.rig.key(Qt::Key_F8, Qt::ControlModifier);
        QWidget *dial = nullptr;
        QVERIFY(c.rig.waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != c.rig.window && w->isVisible() && w->width() > w->height() * 5)
                    dial = w;
            return dial != nullptr;
        }));
        QVERIFY(QTest::qWaitForWindowExposed(dial));
        const int x = (2400 + 400) * dial->width() / 11010;
        QVERIFY(x < dial->width());
        const QPoint at(x, dial->height() / 2);
        QWidget *button = dial->childAt(at);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->mapFrom(dial, at));
        QVERIFY(c.shows({160, 100}, Qt::yellow));
        QVERIFY(c.asked(QStringLiteral("106")));
    }

    // A feed that stalls is given up within its time-out; the window answers again, shows
    // the message, and Esc closes the panel.
    void stalledFeedGivesUpWithinItsTimeout()
    {
        OnTheSite c;
        QVERIFY(c.site.setMode(QStringLiteral("mode=stall&path=/webfeed/RizoroZuz.asp")));
        QVERIFY(c.open({c.start()}));
        QVERIFY(c.shows({120, 80}, Qt::green));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(c.typeInPanel(QStringLiteral("slow")));
        QVERIFY(c.rig.waitFor([&] { return c.site.log().contains(QStringLiteral("cut GET /webfeed/RizoroZuz.asp?id=slow")); },
                              15000));
        QVERIFY(waited.elapsed() < 12000);
        QVERIFY(c.rig.waitFor([&] { return c.messagePixels() > 20; }));
        c.rig.key(Qt::Key_Escape);
        QVERIFY(c.shows({120, 80}, Qt::green));
    }
};

QTEST_MAIN(TestWindowPanels)
#include "tst_windowpanels.moc"
