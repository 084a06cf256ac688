#pragma once
#include <QMouseEvent>

#include <functional>

// Where a control's mouse events go: the window hands them to the display surface.
struct MouseRelay {
    std::function<void(QMouseEvent *)> press, move, release, doubleClick;

    bool relay(QEvent *event)
    {
        // Only a mouse event may be taken for one: every other event passes by untouched.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return call(press, event);
        case QEvent::MouseMove:
            return call(move, event);
        case QEvent::MouseButtonRelease:
            return call(release, event);
        case QEvent::MouseButtonDblClick:
            return call(doubleClick, event);
        default:
            return false;
        }
    }

private:
    static bool call(const std::function<void(QMouseEvent *)> &f, QEvent *e)
    {
        if (!f)
            return false;
        f(static_cast<QMouseEvent *>(e));
        return true;
    }
};
