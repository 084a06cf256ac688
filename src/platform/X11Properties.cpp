#include "platform/X11Properties.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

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
