#pragma once
// A real window with its controller, built in this process on the platform fakes and Qt's
// offscreen screen (800 × 600): the window tests drive it with keys and the mouse and look at
// what it paints, without an X server or a second process.
#include "app/CommandLine.h"
#include "app/MirrorController.h"
#include "app/MirrorWindow.h"
#include "app/WindowRegistry.h"
#include "config/MeetingPoints.h"
#include "web/NetWebClient.h"

#include "E2e.h"
#include "FakeWebClient.h"
#include "Fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

struct WindowRig {
    QTemporaryDir dir;
    FakeSettings settings;
    FakeSystemInfo system;
    FakeClock clock;
    FakeLauncher launcher;
    FakeShell shell{};
    FakeRandom random;
    FakeWebClient web;
    // The real web client, for windows that talk to the stand-in site on 127.0.0.1.
    std::unique_ptr<NetWebClient> netWeb;
    FakeScreenSaver screenSaver;
    Sites sites;
    std::unique_ptr<WindowRegistry> registry;
    QPointer<MirrorWindow> window;
    QTimer clockTimer;
    QElapsedTimer elapsed;

    WindowRig() : WindowRig(Sites{}, false) {}
    // Every site at the one address, and the real web client: as KORVA_SITE_BASE does.
    explicit WindowRig(const QString &siteBase) : WindowRig(allAt(siteBase), true) {}
    WindowRig(Sites siteAddresses, bool realWeb) : sites(std::move(siteAddresses))
    {
        if (realWeb)
            netWeb = std::make_unique<NetWebClient>(system, clock);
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
            settings, system, clock, launcher, shell, random, netWeb ? static_cast<WebClient &>(*netWeb) : web,
            screenSaver, sites,
            ProgramFile{dir.filePath(QStringLiteral("korvacm")), QStringLiteral("1.0.0")}});
    }
    ~WindowRig()
    {
        // The window goes before the services it holds references to.
        delete window.data();
        registry.reset();
    }
    static Sites allAt(const QString &base) { return {base, base, base, base, base, base, base}; }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString share() const { return path(QStringLiteral("share")); }
    // A picture file of one colour; its folders are made.
    QString picture(const QString &relative, QSize size, QColor colour) const
    {
        return save(relative, e2e::solid(size, colour));
    }
    QString save(const QString &relative, const QImage &image, const char *format = nullptr, int quality = -1) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        image.save(file, format, quality);
        return file;
    }
    // The window as the program starts it with these arguments.
    bool open(const QStringList &arguments) { return openLine(CommandLine::join(arguments)); }
    bool openLine(const QString &commandLine)
    {
        window = registry->openFirst(commandLine);
        if (!window)
            return false;
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }
    MirrorController &controller() { return window->controller(); }
    // The window becomes the active one, as a click on it or a window manager makes it.
    bool activate()
    {
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window);
    }
    // The fake clock's tick count follows real time from now on, 'rate' times as fast, for
    // what moves or rests by it: slide transitions, auto-scroll's rests.
    void keepTime(int rate = 1)
    {
        elapsed.start();
        const quint32 start = clock.ticks;
        QObject::connect(&clockTimer, &QTimer::timeout,
                         [this, start, rate] { clock.ticks = start + quint32(elapsed.elapsed() * rate); });
        clockTimer.start(2);
    }

    QImage shot() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QString title() const { return window->windowTitle(); }
    QString captioned(const QString &name) const { return QStringLiteral("Korva Dovodi -") + name; }
    // Waits while an event loop runs, so that timers fire at their own pace (QTest::qWaitFor
    // sleeps between its rounds); true when the condition came in time.
    template <typename F>
    bool waitFor(F condition, int timeoutMs = 5000) const
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > timeoutMs)
                return false;
            QEventLoop slice;
            QTimer::singleShot(5, &slice, &QEventLoop::quit);
            slice.exec();
        }
        return true;
    }
    // The window has this size and the pixel at the point is near the colour.
    bool shows(QSize size, QColor colour, QPoint at, int tolerance = 12) const
    {
        return waitFor([&] {
            const QImage s = shot();
            return s.size() == size && e2e::near(s.pixel(at), colour, tolerance);
        });
    }

    // Keys reach the control with the focus, as a keyboard's do.
    QWidget *keyTarget() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus->window() == window ? focus : window.data();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(keyTarget(), k, modifiers); }
    void keys(QList<Qt::Key> list)
    {
        for (Qt::Key k : list)
            key(k);
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(keyTarget(), c.toLatin1());
    }

    // Presses the button over one point of the window, moves halfway and on to another and
    // lets go, as a hand on the mouse does: the points are fixed on the screen, so a window
    // that follows the drag is seen moving under the mouse.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, int steps = 2)
    {
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        QWidget *target = window->childAt(from);
        if (!target)
            target = window;
        QPointer<QWidget> guard(target);
        auto send = [&](QEvent::Type type, QPoint inWindow, Qt::MouseButtons held) {
            if (!guard)
                return;
            const QPoint global = origin + inWindow;
            QMouseEvent event(type, QPointF(guard->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(guard, &event);
            QCoreApplication::processEvents();
        };
        send(QEvent::MouseButtonPress, from, button);
        for (int i = 1; i <= steps; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / steps, button);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};
