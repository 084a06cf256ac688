#pragma once
#include "reflection/CommandFile.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class SettingsStore;

// What a command file can reach in the window. Each is an ordinary command of the window:
// a picture source only ever goes to paste, so a path is used as nothing but a picture.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // A panel is open and takes the user's typing.
    virtual bool panelOpen() const = 0;
    virtual void runKeyword(const QString &keyword) = 0;
    // "." and a 1-based picture number; the text is emptied.
    virtual void goToChannel(QString &channel) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual void pasteSource(const QString &text) = 0;
    virtual void pressKey(qint16 keyCode, qint16 shift) = 0;
};

// The window's command file, <share>/_ZirediDOR/<mirror id>.txt. Whoever can write into the
// share can write it, so it never reaches more than the window itself: keys only of the
// remote-safe set (RemoteKeys), and no keyword that starts a program. While listening, the
// folder is watched through inotify, so a command written on a local disk is obeyed at
// once; a poll every two seconds stays on beside it for network shares and file systems
// that send no events. A command is carried out once per change of the file; one that
// arrives while another runs waits until that one has ended.
class CommandListener final : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 2000;

    CommandListener(SettingsStore &settings, CommandTarget &target, QObject *parent = nullptr);
    ~CommandListener() override;

    // The computer's name, which LISTEN writes and the echo rule knows.
    void setComputerName(const QString &name) { m_computerName = name; }
    // The window's identity (its process id); the file is named after it.
    void setMirrorId(const QString &id) { m_mirrorId = id; }
    const QString &mirrorId() const { return m_mirrorId; }

    bool listening() const { return m_listening; }
    // Ctrl+W: on writes the computer name into the file, off deletes the file.
    void toggleListening();
    // "FILE" or "": look at the file; "LISTEN": write the computer name into it; "EXIT":
    // delete it. Anything else does nothing.
    void processMirrorCommand(const QString &verb);

    // Both empty while no share is set: the window then neither answers nor listens.
    QString commandFolder() const;
    QString commandFilePath() const;
    // Whether folder events are coming in (false on file systems that send none).
    bool watching() const { return m_watch >= 0; }
    // Off: the poll alone, as on a file system without events.
    void setEventsEnabled(bool enabled);
    // PollMs unless changed (benchmarks and tests separate the two ways of noticing).
    void setPollInterval(int ms) { m_pollTimer.setInterval(ms); }

signals:
    // A command file's content was taken and carried out (or found to mean nothing).
    void commandHandled(const MirrorCommand &command);
    // A command file's content was refused; the reason is logged too.
    void commandRefused(const QString &reason);

private:
    void poll();
    // Why a command is not carried out; empty when it may be.
    QString refusalOf(const MirrorCommand &command) const;
    void refuse(const QString &reason);
    void carryOut(const MirrorCommand &command);
    void requestPoll();
    void armWatch();
    void disarmWatch();
    void readEvents();

    SettingsStore &m_settings;
    CommandTarget &m_target;
    QString m_computerName;
    QString m_mirrorId;
    bool m_listening = false;
    CommandStamp m_lastStamp;
    bool m_running = false;
    bool m_pollWanted = false;
    QTimer m_pollTimer;
    QTimer m_soon; // gathers a burst of events into one look
    bool m_eventsEnabled = true;
    int m_inotify = -1;
    int m_watch = -1;
    QString m_watchedFolder;
    QSocketNotifier *m_notifier = nullptr;
};
