// A real window with its controller, built in this process on the platform fakes and Qt's
// offscreen screen: keys, command files and web addresses are followed to the picture the
// window paints, without an X server or a second process.
#include "content/Slideshow.h"
#include "window/DisplaySurface.h"

#include "Fixture.h"
#include "KorvaSite.h"
#include "WindowRig.h"

#include <QClipboard>
#include <QScreen>
#include <QResizeEvent>
#include <QSignalSpy>

namespace {

// What the window paints in its middle.
QColor middle(const WindowRig &rig)
{
    const QImage shot = rig.shot();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// Close enough for a JPEG's flat colour.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // Right: the next picture is painted, the window takes its size and caption, and the
    // window is fitted once for it.
    void rightShowsTheNextPictureFittedOnce()
    {
        WindowRig rig;
        const QString a = rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red);
        const QString b = rig.picture(QStringLiteral("b.png"), {120, 160}, Qt::blue);
        QVERIFY(rig.open({a, b}));
        QCOMPARE(rig.window->size(), QSize(200, 100));
        QCOMPARE(middle(rig), QColor(Qt::red));

        QSignalSpy fits(&rig.controller().surface(), &DisplaySurface::fitted);
        QTest::keyClick(rig.window, Qt::Key_Right);
        QTRY_COMPARE(rig.window->size(), QSize(120, 160));
        // On X the resize the fit asked for comes back later, as the window manager confirms
        // it: that echo must not fit once more.
        QResizeEvent echo(QSize(120, 160), QSize(200, 100));
        QCoreApplication::sendEvent(rig.window, &echo);
        QCoreApplication::processEvents();
        QCOMPARE(fits.count(), 1);
        QCOMPARE(middle(rig), QColor(Qt::blue));
        QVERIFY2(rig.window->windowTitle().contains(QStringLiteral("b")), qPrintable(rig.window->windowTitle()));
        QCOMPARE(rig.controller().navigator().currentIndex(), 1);

        // At the end of the list Right stays where it is.
        QTest::keyClick(rig.window, Qt::Key_Right);
        QCOMPARE(rig.controller().navigator().currentIndex(), 1);
        QTest::keyClick(rig.window, Qt::Key_Home);
        QTRY_COMPARE(rig.window->size(), QSize(200, 100));
        QCOMPARE(middle(rig), QColor(Qt::red));
    }

    // S runs the slideshow at its pace (made short here): each step shows the next picture,
    // and after the last the first; S again stops it.
    void slideshowStepsThroughTheList()
    {
        WindowRig rig;
        const QString a = rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red);
        const QString b = rig.picture(QStringLiteral("b.png"), {120, 160}, Qt::blue);
        QVERIFY(rig.open({a, b}));
        Slideshow &show = rig.controller().slideshow();
        show.setSlideInterval(30);
        QTest::keyClick(rig.window, Qt::Key_S);
        QVERIFY(show.isRunning());
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 1);
        QTRY_COMPARE(middle(rig), QColor(Qt::blue));
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 0);
        QTest::keyClick(rig.window, Qt::Key_S);
        QVERIFY(!show.isRunning());
    }

    // A resize the window did not ask for (a user's or a window manager's) is fitted back.
    void aForeignResizeIsFitted()
    {
        WindowRig rig;
        QVERIFY(rig.open({rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red)}));
        QSignalSpy fits(&rig.controller().surface(), &DisplaySurface::fitted);
        rig.window->resize(300, 300);
        QTRY_COMPARE(rig.window->size(), QSize(200, 100));
        QVERIFY(fits.count() >= 1);
    }

    // A command file's key reaches the window as the keyboard's would; a refused key does not.
    void commandFileKeysMoveThroughTheList()
    {
        WindowRig rig;
        const QString a = rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red);
        const QString b = rig.picture(QStringLiteral("b.png"), {120, 160}, Qt::blue);
        QVERIFY(rig.open({a, b}));
        rig.controller().windowActivated();
        CommandListener &listener = rig.controller().listener();
        if (!listener.listening())
            listener.toggleListening();
        QVERIFY(listener.listening());
        const QString file = listener.commandFilePath();
        QVERIFY(file.startsWith(rig.share()));

        auto command = [&](const QByteArray &text) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
            f.close();
            listener.poll();
        };
        command("39"); // Right
        QTRY_COMPARE(rig.window->size(), QSize(120, 160));
        QCOMPARE(middle(rig), QColor(Qt::blue));
        command(".1");
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 0);
        QTRY_COMPARE(middle(rig), QColor(Qt::red));
        // F4 (the picture in the painter) is no key a command file may press: nothing starts.
        command("115");
        QCoreApplication::processEvents();
        QVERIFY(rig.launcher.starts.isEmpty());
        QVERIFY(rig.shell.opened.isEmpty());
        // Del removes the entry (the file stays), which a command file may ask.
        command("46");
        QTRY_COMPARE(rig.controller().navigator().list().lastIndex, 0);
        QVERIFY(QFile::exists(a));
        QTRY_COMPARE(middle(rig), QColor(Qt::blue));
    }

    // Ctrl+W answers with the computer name in the command file and registers the window;
    // each command after it is obeyed once (a repeated key would step on, so the picture on
    // show proves it); a sent Ctrl+W (87 with the Ctrl bit) ends listening and deletes the file.
    void commandsFromTheMainApplication()
    {
        WindowRig rig;
        auto sizeOf = [](int i) { return QSize(160 + 40 * i, 100 + 20 * i); };
        auto colourOf = [](int i) { return QColor::fromHsv(i * 70, 255, 220); };
        QStringList pictures;
        for (int i = 0; i < 3; ++i)
            pictures << rig.save(QStringLiteral("pics/pic%1.jpg").arg(i + 1), e2e::solid(sizeOf(i), colourOf(i)), "JPG", 100);
        // The fourth lies elsewhere, to be sent by path.
        pictures << rig.save(QStringLiteral("other.jpg"), e2e::solid(sizeOf(3), colourOf(3)), "JPG", 100);
        QVERIFY(rig.open({rig.path(QStringLiteral("pics/*.jpg"))}));
        auto shows = [&](int i) { return rig.shows(sizeOf(i), colourOf(i), QPoint(5, 5)); };
        auto colourOn = [&](int i) { return rig.waitFor([&] { return e2e::near(rig.shot().pixel(5, 5), colourOf(i)); }); };
        QVERIFY(shows(0));
        rig.controller().windowActivated();
        CommandListener &listener = rig.controller().listener();
        rig.key(Qt::Key_W, Qt::ControlModifier);
        const QString file = listener.commandFilePath();
        QCOMPARE(file, rig.share() + QStringLiteral("/_ZirediDOR/%1.txt").arg(QCoreApplication::applicationPid()));
        QTRY_VERIFY(fixture::read(file).endsWith("\r\n"));
        QCOMPARE(QString::fromUtf8(fixture::read(file)).trimmed(), rig.system.computer);
        QCOMPARE(rig.settings.values.value(QStringLiteral("Addon.Dovodi.ID")), QString::number(QCoreApplication::applicationPid()));

        auto send = [&](const QString &text) {
            fixture::write(file, text.toUtf8());
            listener.poll();
        };
        send(pictures[3]); // a picture path: appended and shown
        QVERIFY(shows(3));
        send(QStringLiteral(".2")); // a list position: shown, the window keeps its size
        QVERIFY(colourOn(1));
        send(QStringLiteral("39")); // Right
        QVERIFY(shows(2));
        send(QStringLiteral("CLIPBOARD\r\n\r\nfrom the main application"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("from the main application"));
        QCoreApplication::processEvents();
        QVERIFY(shows(2)); // Right was not pressed again

        send(QStringLiteral("87,2"));
        QTRY_VERIFY(!QFile::exists(file));
        QVERIFY(!listener.listening());
        QVERIFY(rig.window && rig.window->isVisible());
    }

    // Ctrl+W starts listening; words a shell would run are only a picture name or no number:
    // nothing starts, and a last command that is obeyed shows the ones before it were read.
    void shellWordsInTheCommandFileRunNothing()
    {
        WindowRig rig;
        QStringList pictures;
        for (int i = 0; i < 3; ++i)
            pictures << rig.picture(QStringLiteral("pics/pic%1.png").arg(i + 1), {160 + 40 * i, 100 + 20 * i},
                                    QColor::fromHsv(i * 70, 255, 220));
        QVERIFY(rig.open({rig.path(QStringLiteral("pics/*.png"))}));
        rig.controller().windowActivated();
        CommandListener &listener = rig.controller().listener();
        QVERIFY(!listener.listening());
        rig.key(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(listener.listening());
        QTRY_VERIFY(QFile::exists(listener.commandFilePath()));
        auto send = [&](const QString &text) {
            QFile f(listener.commandFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            f.close();
            listener.poll();
        };
        const QString mark = rig.path(QStringLiteral("owned"));
        for (const QString &text : {QStringLiteral("$(touch %1)`touch %1`;touch %1;.jpg").arg(mark),
                                    QStringLiteral("39;touch %1").arg(mark), QStringLiteral("@x;touch %1").arg(mark),
                                    QStringLiteral("|touch %1 &").arg(mark)})
            send(text);
        send(QStringLiteral(".3"));
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 2);
        QTRY_COMPARE(middle(rig).rgb(), QColor::fromHsv(140, 255, 220).rgb());
        QVERIFY(!QFile::exists(mark));
        QVERIFY(rig.launcher.starts.isEmpty());
        QVERIFY(rig.shell.opened.isEmpty());
        QVERIFY(rig.window && rig.window->isVisible());
    }

    // A web address: the picture is fetched from the site, shown and the window fitted to it
    // and centred on the screen.
    void aWebAddressShowsItsPicture()
    {
        KorvaSite site;
        if (!site.running())
            QSKIP("the stand-in site did not start");
        WindowRig rig;
        const QString local = rig.picture(QStringLiteral("c.jpg"), {160, 90}, QColor(0, 160, 0));
        QFile jpeg(local);
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        site.put(QStringLiteral("pics/c.jpg"), jpeg.readAll());
        QVERIFY(rig.openLine(site.url(QStringLiteral("/pics/c.jpg"))));
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->size(), QSize(160, 90), 20000);
        QTRY_VERIFY(near(middle(rig), QColor(0, 160, 0)));
        const ContentEntry &entry = rig.controller().navigator().list().current();
        QVERIFY(entry.widthTwips > 0 && entry.heightTwips > 0);
        // The first picture opens the window in the middle of the screen.
        const QRect screen = rig.window->screen()->geometry();
        QCOMPARE(rig.window->geometry().topLeft(),
                 screen.topLeft() + QPoint((screen.width() - 160) / 2, (screen.height() - 90) / 2));
    }

    // The day's usage report loads the network module: it is sent once the first picture is
    // on screen, not before.
    void theUsageReportWaitsForTheFirstPaint()
    {
        WindowRig rig;
        auto reports = [&] {
            return rig.web.asked.filter(QLatin1String(WebPath::UsageReport)).size();
        };
        rig.window = rig.registry->openFirst(rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red));
        QVERIFY(rig.window);
        QCoreApplication::processEvents();
        QCOMPARE(reports(), 0);
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window));
        QTRY_COMPARE(reports(), 1);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
