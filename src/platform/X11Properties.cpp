/*
 * X11 helpers that work through the display connection Qt's X11 platform already holds: deleting a
 * window property, asking the window manager to start a window move, and reading a window's
 * process id. Each returns false or 0 when there is no such connection, as on a Wayland platform,
 * or when the window is 0. The move needs the window manager to list _NET_WM_MOVERESIZE in
 * _NET_SUPPORTED, and the process id needs the window's _NET_WM_PID property.
 */
#include "platform/X11Properties.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool deleteX11WindowProperty(unsigned long window, const QByteArray &property)
{
    // Qt's own connection, so the request is ordered after what Qt has sent for the window.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || window == 0)
        return false;
    // With only_if_exists set to True, a name never registered on the server yields None, and then
    // there is nothing to delete.
    const Atom atom = ::XInternAtom(display, property.constData(), True);
    if (atom != None)
        ::XDeleteProperty(display, Window(window), atom);
    ::XFlush(display);
    // True means the request was sent, not that the property existed.
    return true;
}

namespace {
bool supportedByWindowManager(Display *display, Atom wanted)
{
    // _NET_SUPPORTED on the root window lists the hints the window manager implements; when it is
    // missing, none are assumed.
    const Atom supported = ::XInternAtom(display, "_NET_SUPPORTED", True);
    if (supported == None || wanted == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    // Reads up to 4096 atoms, since the length counts 32-bit units; a longer list is read only in
    // part.
    if (::XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                             &format, &count, &after, &data) == Success
        && type == XA_ATOM && format == 32 && data) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data)
        ::XFree(data);
    return found;
}
} // namespace

bool startX11WindowMove(unsigned long window, int rootX, int rootY)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || window == 0)
        return false;
    // Returns false and sends nothing unless the window manager lists _NET_WM_MOVERESIZE.
    const Atom moveResize = ::XInternAtom(display, "_NET_WM_MOVERESIZE", True);
    if (!supportedByWindowManager(display, moveResize))
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = moveResize;
    event.xclient.format = 32;
    // The pointer position where the drag starts, in root-window coordinates.
    event.xclient.data.l[0] = rootX;
    event.xclient.data.l[1] = rootY;
    event.xclient.data.l[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    // Button1 names the button held down for the drag.
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // asked for by an application
    // The window manager takes the pointer from the press's own grab.
    ::XUngrabPointer(display, CurrentTime);
    ::XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                 &event);
    ::XFlush(display);
    return true;
}

qint64 windowToProcessId(unsigned long window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || window == 0)
        return 0;
    // Without the _NET_WM_PID atom on the server, no window can carry the property, so the answer
    // is 0.
    const Atom atom = ::XInternAtom(display, "_NET_WM_PID", True);
    if (atom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    // Counts only a single 32-bit CARDINAL; for format 32, Xlib returns each item as a long, hence
    // the unsigned long read.
    if (::XGetWindowProperty(display, Window(window), atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                             &data) == Success
        && type == XA_CARDINAL && format == 32 && count == 1 && data)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
    if (data)
        ::XFree(data);
    // 0 means unknown: no display, no window, no atom, or no readable property.
    return pid;
}
