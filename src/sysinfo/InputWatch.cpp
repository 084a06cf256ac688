/*
 * A single application-wide event filter restarts a timer on each key, button, move, wheel or
 * touch start, measuring this program's own idle time.
 */
#include "sysinfo/InputWatch.h"

#include <QCoreApplication>
#include <QEvent>

InputWatch::InputWatch()
{
    m_sinceInput.start();
}

InputWatch &InputWatch::instance()
{
    static InputWatch watch;
    return watch;
}

void InputWatch::install()
{
    // Before QCoreApplication exists this does nothing and may be called again later.
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

bool InputWatch::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        m_sinceInput.restart();
        m_sawInput = true;
        break;
    default:
        break;
    }
    return false;
}
