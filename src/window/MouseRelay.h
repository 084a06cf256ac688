#pragma once
#include <QMouseEvent>

#include <functional>

// Where a control's mouse events go: the window hands them to the display surface.
struct MouseRelay {
    std::function<void(QMouseEvent *)> press, move, release, doubleClick;

    bool relay(QEvent *event)
    {
        auto *m = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return call(press, m);
        case QEvent::MouseMove:
            return call(move, m);
        case QEvent::MouseButtonRelease:
            return call(release, m);
        case QEvent::MouseButtonDblClick:
            return call(doubleClick, m);
        default:
            return false;
        }
    }

private:
    static bool call(const std::function<void(QMouseEvent *)> &f, QMouseEvent *e)
    {
        if (!f)
            return false;
        f(e);
        return true;
    }
};
