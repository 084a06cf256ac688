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

// Marks this process as an instance of the program in the user's session for the rest of its
// life. The first call (main() makes it at start) decides the answer of otherInstanceRunning.
void markInstanceRunning();
// Whether another instance of the session was running when this process was marked.
bool otherInstanceRunning();
