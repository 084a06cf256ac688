#pragma once
#include <QByteArray>
#include <QString>

// The display road the program takes on the desktop it finds. Only X11 lets a window place
// itself, stay above other windows and read the screen, so on a Wayland session that runs
// XWayland the program takes the X11 road, unless the user has chosen a platform.
namespace DesktopSession {

struct Environment {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    bool platformArgument = false; // "-platform" among the program's arguments
};

// What this process was started with.
Environment fromEnvironment();
Environment fromProcess(int argc, char **argv);

bool isWaylandSession(const Environment &environment);
// This process runs on a Wayland session, as a Wayland client or through XWayland: the
// screen is then not the program's to read.
bool inWaylandSession();
// The Qt platform to ask for, or empty to leave the choice to Qt.
QByteArray platformToRequest(const Environment &environment);

// Before the application object: asks for the X11 road where it is the right one. Returns
// whether it did, so the choice can be taken back from what the program's children inherit.
bool choosePlatform(int argc, char **argv);
// After the application object: programs this one starts choose for themselves.
void forgetChosenPlatform();

} // namespace DesktopSession
