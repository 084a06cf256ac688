// A real window with its controller, built in this process on the platform fakes and Qt's
// offscreen screen: keys, command files and web addresses are followed to the picture the
// window paints, without an X server or a second process.
#include "app/MirrorController.h"
#include "app/MirrorWindow.h"
#include "app/WindowRegistry.h"
#include "config/MeetingPoints.h"
#include "content/Slideshow.h"
#include "window/DisplaySurface.h"

#include "FakeWebClient.h"
#include "Fakes.h"
#include "KorvaSite.h"

#include <QDir>
#include <QImage>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Close enough for a JPEG's flat colour.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

struct WindowRig {
    QTemporaryDir dir;
    FakeSettings settings;
    FakeSystemInfo system;
    FakeClock clock;
    FakeLauncher launcher;
    FakeShell shell{};
    FakeRandom random;
    FakeWebClient web;
    FakeScreenSaver screenSaver;
    std::unique_ptr<WindowRegistry> registry;
    MirrorWindow *window = nullptr;

    WindowRig()
    {
        system.temp = dir.path() + u'/';
        // A window of a set-up main program that ran before: no welcome, no first-run About.
        settings.values[QStringLiteral("Version")] = QStringLiteral("9.4.2");
        settings.values[QStringLiteral("Signature")] = QStringLiteral("sig");
        settings.values[QStringLiteral("LastRun")] = QStringLiteral("yesterday");
        settings.values[QStringLiteral("Dovodi.CDS.Locale")] = QStringLiteral("JM");
        settings.values[QStringLiteral("Addon.Dovodi")] = dir.path();
        settings.values[QLatin1String(Setting::Share)] = share();
        QDir().mkpath(share() + QStringLiteral("/_ZirediDOR"));
        registry = std::make_unique<WindowRegistry>(MirrorServices{
            settings, system, clock, launcher, shell, random, web, screenSaver, Sites{},
            ProgramFile{dir.filePath(QStringLiteral("korvacm")), QStringLiteral("1.0.0")}});
    }
    QString share() const { return dir.filePath(QStringLiteral("share")); }
    QString picture(const QString &name, QSize size, QColor colour) const
    {
        const QString path = dir.filePath(name);
        filled(size, colour).save(path);
        return path;
    }
    bool open(const QString &commandLine)
    {
        window = registry->openFirst(commandLine);
        if (!window)
            return false;
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }
    MirrorController &controller() { return window->controller(); }
    // What the window paints in its middle.
    QColor middle() const
    {
        const QImage shot = window->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }
};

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
        QVERIFY(rig.open(a + u' ' + b));
        QCOMPARE(rig.window->size(), QSize(200, 100));
        QCOMPARE(rig.middle(), QColor(Qt::red));

        QSignalSpy fits(&rig.controller().surface(), &DisplaySurface::fitted);
        QTest::keyClick(rig.window, Qt::Key_Right);
        QTRY_COMPARE(rig.window->size(), QSize(120, 160));
        // On X the resize the fit asked for comes back later, as the window manager confirms
        // it: that echo must not fit once more.
        QResizeEvent echo(QSize(120, 160), QSize(200, 100));
        QCoreApplication::sendEvent(rig.window, &echo);
        QCoreApplication::processEvents();
        QCOMPARE(fits.count(), 1);
        QCOMPARE(rig.middle(), QColor(Qt::blue));
        QVERIFY2(rig.window->windowTitle().contains(QStringLiteral("b")), qPrintable(rig.window->windowTitle()));
        QCOMPARE(rig.controller().navigator().currentIndex(), 1);

        // At the end of the list Right stays where it is.
        QTest::keyClick(rig.window, Qt::Key_Right);
        QCOMPARE(rig.controller().navigator().currentIndex(), 1);
        QTest::keyClick(rig.window, Qt::Key_Home);
        QTRY_COMPARE(rig.window->size(), QSize(200, 100));
        QCOMPARE(rig.middle(), QColor(Qt::red));
    }

    // S runs the slideshow at its pace (made short here): each step shows the next picture,
    // and after the last the first; S again stops it.
    void slideshowStepsThroughTheList()
    {
        WindowRig rig;
        const QString a = rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red);
        const QString b = rig.picture(QStringLiteral("b.png"), {120, 160}, Qt::blue);
        QVERIFY(rig.open(a + u' ' + b));
        Slideshow &show = rig.controller().slideshow();
        show.setSlideInterval(30);
        QTest::keyClick(rig.window, Qt::Key_S);
        QVERIFY(show.isRunning());
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 1);
        QTRY_COMPARE(rig.middle(), QColor(Qt::blue));
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 0);
        QTest::keyClick(rig.window, Qt::Key_S);
        QVERIFY(!show.isRunning());
    }

    // A resize the window did not ask for (a user's or a window manager's) is fitted back.
    void aForeignResizeIsFitted()
    {
        WindowRig rig;
        QVERIFY(rig.open(rig.picture(QStringLiteral("a.png"), {200, 100}, Qt::red)));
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
        QVERIFY(rig.open(a + u' ' + b));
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
        QCOMPARE(rig.middle(), QColor(Qt::blue));
        command(".1");
        QTRY_COMPARE(rig.controller().navigator().currentIndex(), 0);
        QTRY_COMPARE(rig.middle(), QColor(Qt::red));
        // F4 (the picture in the painter) is no key a command file may press: nothing starts.
        command("115");
        QCoreApplication::processEvents();
        QVERIFY(rig.launcher.starts.isEmpty());
        QVERIFY(rig.shell.opened.isEmpty());
        // Del removes the entry (the file stays), which a command file may ask.
        command("46");
        QTRY_COMPARE(rig.controller().navigator().list().lastIndex, 0);
        QVERIFY(QFile::exists(a));
        QTRY_COMPARE(rig.middle(), QColor(Qt::blue));
    }

    // A web address: the picture is fetched from the site, shown and the window fitted to it.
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
        QVERIFY(rig.open(site.url(QStringLiteral("/pics/c.jpg"))));
        QTRY_COMPARE_WITH_TIMEOUT(rig.window->size(), QSize(160, 90), 20000);
        QTRY_VERIFY(near(rig.middle(), QColor(0, 160, 0)));
        const ContentEntry &entry = rig.controller().navigator().list().current();
        QVERIFY(entry.widthTwips > 0 && entry.heightTwips > 0);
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
