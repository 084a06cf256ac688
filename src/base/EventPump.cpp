/*
 * Runs pending events only when an application object exists, then restarts the interval clock.
 */
#include "base/EventPump.h"

#include <QCoreApplication>

EventPump::EventPump()
{
    m_sinceRun.start();
}

void EventPump::run()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    m_sinceRun.restart();
}
