#include "platform/X11Properties.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool deleteX11WindowProperty(unsigned long window, const QByteArray &property)
{
    // Qt's own connection, so the request is ordered after what Qt has sent for the window.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || window == 0)
        return false;
    const Atom atom = ::XInternAtom(display, property.constData(), True);
    if (atom != None)
        ::XDeleteProperty(display, Window(window), atom);
    ::XFlush(display);
    return true;
}

qint64 windowToProcessId(unsigned long window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || window == 0)
        return 0;
    const Atom atom = ::XInternAtom(display, "_NET_WM_PID", True);
    if (atom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    if (::XGetWindowProperty(display, Window(window), atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                             &data) == Success
        && type == XA_CARDINAL && format == 32 && count == 1 && data)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
    if (data)
        ::XFree(data);
    return pid;
}
