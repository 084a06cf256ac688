/*
 * Reads the display variables and the program's arguments, and decides from them whether to ask Qt
 * for the X11 platform. choosePlatform must run before the application object reads
 * QT_QPA_PLATFORM, and forgetChosenPlatform afterwards, so that started programs do not inherit
 * the choice.
 */
#include "platform/DesktopSession.h"

#include <QtGlobal>

#include <cstring>

namespace DesktopSession {

Environment fromEnvironment()
{
    Environment e;
    e.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    e.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    e.x11Display = qgetenv("DISPLAY");
    e.sessionType = qgetenv("XDG_SESSION_TYPE");
    return e;
}

Environment fromProcess(int argc, char **argv)
{
    Environment e = fromEnvironment();
    // argv[0] is skipped. Only the exact word "-platform" counts.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            e.platformArgument = true;
    return e;
}

bool isWaylandSession(const Environment &environment)
{
    // Either sign is enough. The session type is compared trimmed and in any case, so " Wayland"
    // counts.
    return !environment.waylandDisplay.isEmpty() || environment.sessionType.trimmed().toLower() == "wayland";
}

bool inWaylandSession()
{
    return isWaylandSession(fromEnvironment());
}

QByteArray platformToRequest(const Environment &environment)
{
    // A user's choice, made by a non-blank variable or the argument, always wins.
    if (!environment.qpaPlatform.trimmed().isEmpty() || environment.platformArgument)
        return {};
    // XWayland is there when the session names an X display.
    if (isWaylandSession(environment) && !environment.x11Display.trimmed().isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

bool choosePlatform(int argc, char **argv)
{
    const QByteArray platform = platformToRequest(fromProcess(argc, argv));
    if (platform.isEmpty())
        return false;
    // Setting the variable is how Qt is asked for the platform when the application object starts.
    qputenv("QT_QPA_PLATFORM", platform);
    return true;
}

void forgetChosenPlatform()
{
    qunsetenv("QT_QPA_PLATFORM");
}

} // namespace DesktopSession
