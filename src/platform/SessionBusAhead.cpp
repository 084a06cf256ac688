/*
 * Starts the session bus connection on a worker thread and joins that thread on destruction.
 */
#include "platform/SessionBusAhead.h"

#include <QDBusConnection>

SessionBusAhead::SessionBusAhead()
    : m_connecting([] { QDBusConnection::sessionBus(); })
{
}

SessionBusAhead::~SessionBusAhead()
{
    if (m_connecting.joinable())
        m_connecting.join();
}
