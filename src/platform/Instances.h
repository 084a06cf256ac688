#pragma once
#include <QString>

// One running instance of the program in the user's session: a shared lock on a file in the
// session's runtime folder, named after the X display, so that the user's other X sessions
// (and test runs with their own runtime folder) never count. The lock is held for the life of
// the object; the system drops it when the process ends, however it ends.
class InstanceLock {
public:
    explicit InstanceLock(const QString &lockFile = sessionLockFile());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Whether another instance of the session held the lock when this one took it.
    bool otherWasRunning() const { return m_otherWasRunning; }

    // <runtime folder>/korvacm<-display>.lock: $XDG_RUNTIME_DIR, else Qt's runtime folder;
    // empty when there is neither.
    static QString sessionLockFile();

private:
    int m_fd = -1;
    bool m_otherWasRunning = false;
};

// The user's runtime folder: $XDG_RUNTIME_DIR, else a private folder Qt keeps for the user;
// empty when there is neither.
QString runtimeFolder();

// One kiosk per user: a file private to the user in the runtime folder, locked while the
// kiosk runs and removed when it ends. A lock left by a process that is gone does not count,
// as the system drops the hold with its process; other users' kiosks never meet this one.
class KioskLock {
public:
    KioskLock() = default;
    ~KioskLock();
    KioskLock(const KioskLock &) = delete;
    KioskLock &operator=(const KioskLock &) = delete;

    // Takes the lock and writes the text and a line break into the file; false when another
    // kiosk holds it or the file cannot be written.
    bool take(const QString &path, const QString &text);
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QString m_path;
};

// Marks this process as an instance of the program in the user's session for the rest of its
// life. The first call (main() makes it at start) decides the answer of otherInstanceRunning.
void markInstanceRunning();
// Whether another instance of the session was running when this process was marked.
bool otherInstanceRunning();
