#include "platform/X11Properties.h"

#include <X11/Xlib.h>

bool deleteX11WindowProperty(unsigned long window, const QByteArray &property)
{
    static Display *display = ::XOpenDisplay(nullptr);
    if (!display || window == 0)
        return false;
    const Atom atom = ::XInternAtom(display, property.constData(), True);
    if (atom != None)
        ::XDeleteProperty(display, Window(window), atom);
    ::XFlush(display);
    return true;
}
