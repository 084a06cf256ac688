#pragma once
#include <QHash>
#include <QString>

#include <optional>

// The desktop's screen saver and power saving, which a running slideshow holds off.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // A cookie for the hold, or nullopt when the desktop offers none; 'problem' then says why.
    virtual std::optional<quint32> inhibit(const QString &application, const QString &reason, QString &problem) = 0;
    virtual void uninhibit(quint32 cookie) = 0;
};

// The hold through the service the desktop offers on the session bus: the freedesktop
// ScreenSaver (KDE, Xfce, LXQt and most others), GNOME's session manager, or else the
// desktop portal's Inhibit.
class DBusScreenSaver final : public ScreenSaver {
public:
    std::optional<quint32> inhibit(const QString &application, const QString &reason, QString &problem) override;
    void uninhibit(quint32 cookie) override;

private:
    enum class Service { Freedesktop, GnomeSession, Portal };
    struct Held {
        Service service;
        quint32 cookie = 0;   // the service's own, for the first two
        QString request;      // the portal's request object, closed to let go
    };
    QHash<quint32, Held> m_held;
    quint32 m_lastCookie = 0;
};

// One window's hold on the screen saver: taken at most once, released at most once, and
// released when the hold goes. Where the desktop offers no hold, the program says so once
// and carries on.
class ScreenSaverHold {
public:
    ScreenSaverHold(ScreenSaver &saver, QString application) : m_saver(saver), m_application(std::move(application)) {}
    ~ScreenSaverHold() { release(); }
    ScreenSaverHold(const ScreenSaverHold &) = delete;
    ScreenSaverHold &operator=(const ScreenSaverHold &) = delete;

    void hold(const QString &reason);
    void release();
    void setHeld(bool held, const QString &reason) { held ? hold(reason) : release(); }
    bool held() const { return m_cookie.has_value(); }

private:
    ScreenSaver &m_saver;
    QString m_application;
    std::optional<quint32> m_cookie;
};
