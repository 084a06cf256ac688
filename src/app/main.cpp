#include "app/CommandLine.h"
#include "app/MirrorWindow.h"
#include "app/ProgramInfo.h"
#include "app/WindowRegistry.h"
#include "app/SystemServices.h"
#include "platform/DesktopSession.h"
#include "platform/EndSignals.h"
#include "platform/Instances.h"
#include "platform/SessionBusAhead.h"
#include "sysinfo/InputWatch.h"
#include "window/PictureLoader.h"
#include "window/WindowBehaviours.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before any application object: no display is needed and no settings are read.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = ProgramInfo::answerFor(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // A write past a file-size limit then fails like a full disk, and is reported as such,
    // instead of ending the program with SIGXFSZ half-way through a save.
    std::signal(SIGXFSZ, SIG_IGN);

    // A start on one picture file reads it while Qt and the window are set up: a picture of
    // about a screen's size at once, a larger one once the screen is known.
    const bool onePicture = arguments.size() == 1 && QFileInfo(arguments.first()).isFile();
    if (onePicture)
        PictureLoader::readAhead(arguments.first());
    const bool choseX11 = DesktopSession::choosePlatform(argc, argv);
    QApplication app(argc, argv);
    if (choseX11)
        DesktopSession::forgetChosenPlatform();
    const SessionBusAhead sessionBus;
    WindowBehaviours::reportSessionLimits();
    app.setQuitOnLastWindowClosed(true);
    if (onePicture)
        PictureLoader::readAhead(arguments.first());
    // Every window counts as a running instance for a later kiosk start, not only kiosks.
    markInstanceRunning();
    InputWatch::instance().install();
    // Ended by the session or by Ctrl+C, the program gives up its waits and removes its
    // temporary files on the way out, as an ordinary end does.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &app, [] { QCoreApplication::exit(0); });

    SystemServices system;
    ProgramFile program{QCoreApplication::applicationFilePath(), ProgramInfo::version()};
    // The program is known by the name it was started under: a link named korvacm-news
    // starts the keyword service for "news".
    const QString invoked = QString::fromLocal8Bit(argv[0]);
    const QString found = invoked.contains(u'/') ? invoked : QStandardPaths::findExecutable(invoked);
    if (!found.isEmpty())
        program.path = QFileInfo(found).absoluteFilePath();

    WindowRegistry windows(system.forWindows(program));
    MirrorWindow *window = windows.openFirst(CommandLine::join(app.arguments().mid(1)));
    // Nothing to run, or asked to end while the start still waited.
    if (!window || endSignals.requested())
        return 0;
    window->show();
    return app.exec();
}
