/*
 * Holds off the desktop's screen saver over the session bus through the first of three services it
 * finds: the freedesktop ScreenSaver, GNOME's session manager, or the desktop portal. inhibit
 * records which service took the hold and that service's token, a numeric cookie or the portal's
 * request path. It files this record under a cookie of its own. uninhibit looks the record up to
 * send the matching release. ScreenSaverHold wraps one such cookie for a window, so repeated holds
 * or releases reach the service once each, and a failed hold is reported once per process.
 */
#include "platform/ScreenSaver.h"

#include "platform/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include <atomic>

namespace {
const QString FreedesktopService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString FreedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString GnomeService = QStringLiteral("org.gnome.SessionManager");
const QString GnomePath = QStringLiteral("/org/gnome/SessionManager");
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString PortalRequest = QStringLiteral("org.freedesktop.portal.Request");
// GNOME's session manager and the portal: hold off the session becoming idle.
constexpr quint32 InhibitIdle = 8;
// A service that does not answer must not freeze the window for the bus's default 25 s.
constexpr int CallTimeoutMs = 2000;

// Said once per process: a desktop without the service stays without it.
std::atomic<bool> s_warned = false;

// True only when the bus answered and the name has an owner now; a failed query counts as not
// owned.
bool owned(QDBusConnection &bus, const QString &name)
{
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(name);
    return reply.isValid() && reply.value();
}

// The portal is started by the bus when first asked.
bool activatable(QDBusConnection &bus, const QString &name)
{
    // A failed query counts as not activatable.
    const QDBusReply<QStringList> reply = bus.interface()->activatableServiceNames();
    return reply.isValid() && reply.value().contains(name);
}

// Prefers the readable message, falling back to the error's name when the message is empty.
QString errorOf(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}
} // namespace

std::optional<quint32> DBusScreenSaver::inhibit(const QString &application, const QString &reason, QString &problem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // interface() is required by the ownership and activation queries below.
    if (!bus.isConnected() || !bus.interface()) {
        problem = QStringLiteral("no session bus");
        return std::nullopt;
    }
    Held held;
    QDBusMessage call;
    // This order decides which service is used when several are present: freedesktop first, then
    // GNOME, then the portal.
    if (owned(bus, FreedesktopService)) {
        held.service = Service::Freedesktop;
        call = QDBusMessage::createMethodCall(FreedesktopService, FreedesktopPath, FreedesktopService,
                                              QStringLiteral("Inhibit"));
        call << application << reason;
    } else if (owned(bus, GnomeService)) {
        held.service = Service::GnomeSession;
        call = QDBusMessage::createMethodCall(GnomeService, GnomePath, GnomeService, QStringLiteral("Inhibit"));
        // GNOME's Inhibit takes an application id, a toplevel window id (0 here, for no window),
        // the reason and the flags.
        call << application << quint32(0) << reason << InhibitIdle;
    } else if (owned(bus, PortalService) || activatable(bus, PortalService)) {
        held.service = Service::Portal;
        call = QDBusMessage::createMethodCall(PortalService, PortalPath, PortalInhibit, QStringLiteral("Inhibit"));
        // The portal takes a parent window identifier (empty, for none), the flags, and an options
        // map holding the reason.
        call << QString() << InhibitIdle << QVariantMap{{QStringLiteral("reason"), reason}};
    } else {
        problem = QStringLiteral("the session bus offers no screen saver service (%1, %2 or %3)")
                      .arg(FreedesktopService, GnomeService, PortalService);
        return std::nullopt;
    }
    // Only the portal may be started by the bus for this call; the other two were found running
    // already.
    call.setAutoStartService(held.service == Service::Portal);
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        problem = errorOf(reply);
        return std::nullopt;
    }
    const QList<QVariant> args = reply.arguments();
    if (held.service == Service::Portal) {
        // The portal answers with a request object path; closing that object later ends the hold.
        held.request = args.isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(args.first()).path();
        if (held.request.isEmpty()) {
            problem = QStringLiteral("an answer without a request");
            return std::nullopt;
        }
    } else {
        bool ok = false;
        // The other two answer with a uint cookie; a missing or non-numeric answer fails the hold.
        held.cookie = args.isEmpty() ? 0 : args.first().toUInt(&ok);
        if (!ok) {
            problem = QStringLiteral("an answer without a cookie");
            return std::nullopt;
        }
    }
    // Cookies of our own: the services' cookies and requests are of different kinds.
    const quint32 cookie = ++m_lastCookie;
    // m_lastCookie starts at 0 and is incremented before use, so the first cookie handed out is 1
    // and 0 is never handed out.
    m_held.insert(cookie, held);
    return cookie;
}

void DBusScreenSaver::uninhibit(quint32 cookie)
{
    // An unknown or already released cookie does nothing, so a second uninhibit for the same
    // cookie returns here.
    const auto found = m_held.constFind(cookie);
    if (found == m_held.cend())
        return;
    const Held held = *found;
    // The record goes first, so the cookie is spent whether or not the release reaches the
    // service.
    m_held.erase(found);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call;
    switch (held.service) {
    case Service::Freedesktop:
        call = QDBusMessage::createMethodCall(FreedesktopService, FreedesktopPath, FreedesktopService,
                                              QStringLiteral("UnInhibit"));
        call << held.cookie;
        break;
    case Service::GnomeSession:
        call = QDBusMessage::createMethodCall(GnomeService, GnomePath, GnomeService, QStringLiteral("Uninhibit"));
        call << held.cookie;
        break;
    case Service::Portal:
        call = QDBusMessage::createMethodCall(PortalService, held.request, PortalRequest, QStringLiteral("Close"));
        break;
    }
    // A release never starts a service that is not running.
    call.setAutoStartService(false);
    // The reply is not examined, and nothing is kept for a retry.
    bus.call(call, QDBus::Block, CallTimeoutMs);
}

void ScreenSaverHold::hold(const QString &reason)
{
    // A hold taken while one is held does nothing, so the first reason stays.
    if (m_cookie)
        return;
    QString problem;
    m_cookie = m_saver.inhibit(m_application, reason, problem);
    // exchange sets the flag and returns its old value, so only the first failure in the whole
    // process is logged, across all holds.
    if (!m_cookie && !s_warned.exchange(true))
        qCWarning(platformLog, "The screen saver cannot be held off during the slideshow: %s", qPrintable(problem));
}

void ScreenSaverHold::release()
{
    if (!m_cookie)
        return;
    const quint32 cookie = *m_cookie;
    // Cleared before uninhibit, so the hold reads as released even if the call fails, and a
    // repeated release returns early.
    m_cookie.reset();
    m_saver.uninhibit(cookie);
}
