#include "platform/ScreenSaver.h"

#include "platform/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atomic>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
// A service that does not answer must not freeze the window for the bus's default 25 s.
constexpr int CallTimeoutMs = 2000;

// Said once per process: a desktop without the service stays without it.
std::atomic<bool> s_warned = false;
} // namespace

std::optional<quint32> DBusScreenSaver::inhibit(const QString &application, const QString &reason, QString &problem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem = QStringLiteral("no session bus");
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call << application << reason;
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        problem = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return std::nullopt;
    }
    const QList<QVariant> args = reply.arguments();
    bool ok = false;
    const quint32 cookie = args.isEmpty() ? 0 : args.first().toUInt(&ok);
    if (!ok) {
        problem = QStringLiteral("an answer without a cookie");
        return std::nullopt;
    }
    return cookie;
}

void DBusScreenSaver::uninhibit(quint32 cookie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    call << cookie;
    call.setAutoStartService(false);
    bus.call(call, QDBus::Block, CallTimeoutMs);
}

void ScreenSaverHold::hold(const QString &reason)
{
    if (m_cookie)
        return;
    QString problem;
    m_cookie = m_saver.inhibit(m_application, reason, problem);
    if (!m_cookie && !s_warned.exchange(true))
        qCWarning(platformLog, "The screen saver cannot be held off during the slideshow: %s", qPrintable(problem));
}

void ScreenSaverHold::release()
{
    if (!m_cookie)
        return;
    const quint32 cookie = *m_cookie;
    m_cookie.reset();
    m_saver.uninhibit(cookie);
}
