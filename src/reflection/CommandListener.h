#pragma once
#include "reflection/CommandFile.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;
class SettingsStore;

// What the keys ask of the listener.
class ListenerCommands {
public:
    virtual ~ListenerCommands() = default;
    // Ctrl+W: on writes the computer name into the file, off deletes the file.
    virtual void toggleListening() = 0;
};

// The window's command file, <share>/_ZirediDOR/<mirror id>.txt. Whoever can write into the
// share can write it, so it never reaches more than the window itself: keys only of the
// remote-safe set (RemoteKeys), and no keyword that starts a program. Each command it
// carries is announced as a signal, which the window wires to the command's owner; a picture
// source only ever goes to paste, so a path is used as nothing but a picture. While listening, the
// folder is watched through inotify, so a command written on a local disk is obeyed at
// once; a poll every two seconds stays on beside it for network shares and file systems
// that send no events. A command is carried out once per change of the file; one that
// arrives while another runs waits until that one has ended.
class CommandListener final : public QObject, public ListenerCommands {
    Q_OBJECT
public:
    static constexpr int PollMs = 2000;

    CommandListener(SettingsStore &settings, QObject *parent = nullptr);
    ~CommandListener() override;

    // The computer's name, which LISTEN writes and the echo rule knows.
    void setComputerName(const QString &name) { m_computerName = name; }
    // The window's identity (its process id); the file is named after it.
    void setMirrorId(const QString &id) { m_mirrorId = id; }
    const QString &mirrorId() const { return m_mirrorId; }

    bool listening() const { return m_listening; }
    void toggleListening() override;
    // Looks at the command file and carries out a command that is new.
    void poll();
    // Deletes the command file (a missing one is no error).
    void removeCommandFile();
    // Whether a panel holds the user's typing, which no key from a command file may reach.
    void setPanelOpen(std::function<bool()> panelOpen) { m_panelOpen = std::move(panelOpen); }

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
    // The commands, one signal each: a keyword of the keyword service, "." and a 1-based
    // picture number, text for the clipboard, a picture source (or a list of them), a key.
    void keywordReceived(const QString &keyword);
    void pictureNumberReceived(const QString &typed);
    void clipboardTextReceived(const QString &text);
    void sourceReceived(const QString &text);
    void keyReceived(qint16 keyCode, qint16 shift);
    // A command file's content was taken and carried out (or found to mean nothing).
    void commandHandled(const MirrorCommand &command);
    // A command file's content was refused; the reason is logged too.
    void commandRefused(const QString &reason);

private:
    // Writes the computer name into the command file, as switching listening on does.
    void answer();
    // Why a command is not carried out; empty when it may be.
    QString refusalOf(const MirrorCommand &command) const;
    void refuse(const QString &reason);
    void carryOut(const MirrorCommand &command);
    void requestPoll();
    void armWatch();
    void disarmWatch();
    void readEvents();

    SettingsStore &m_settings;
    std::function<bool()> m_panelOpen = [] { return false; };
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
