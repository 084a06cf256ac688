/*
 * Watches this window's command file in the share and carries out its commands on a CommandTarget.
 * Two ways of noticing end in the same poll: a repeating timer, and inotify events read through a
 * QSocketNotifier, which start a zero-delay single-shot timer when they name this window's file.
 * poll reads the file and compares its stamp with the last one seen. It runs the command only
 * after CommandFile and RemoteKeys accept it. m_running and m_pollWanted hold back a look that
 * arrives while a command runs and replay it afterwards. toggleListening starts and stops all of
 * this, writing the file on and deleting it off.
 */
#include "reflection/CommandListener.h"

#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "reflection/ReflectionLog.h"
#include "reflection/RemoteKeys.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

CommandListener::CommandListener(SettingsStore &settings, CommandTarget &target, QObject *parent)
    : QObject(parent), m_settings(settings), m_target(target)
{
    m_pollTimer.setInterval(PollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        // The timer stops itself once listening has ended.
        if (m_listening)
            processMirrorCommand(QStringLiteral("FILE"));
        else
            m_pollTimer.stop();
    });
    m_soon.setSingleShot(true);
    // Restarting an active single-shot timer only pushes it back, so several starts before the
    // event loop turns give one look.
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] {
        if (m_listening)
            processMirrorCommand(QStringLiteral("FILE"));
    });
}

CommandListener::~CommandListener()
{
    // The watch is removed while the inotify descriptor is still open. The notifier is a child of
    // this object and goes with it.
    disarmWatch();
    if (m_inotify >= 0)
        ::close(m_inotify);
}

QString CommandListener::commandFolder() const
{
    return ProductPaths::inShare(m_settings, QLatin1String(ShareFile::CommandFolder));
}

QString CommandListener::commandFilePath() const
{
    const QString folder = commandFolder();
    // A mirror id of "4711" gives "<folder>/4711.txt".
    return folder.isEmpty() ? QString() : folder + u'/' + m_mirrorId + QLatin1String(".txt");
}

void CommandListener::toggleListening()
{
    m_listening = !m_listening;
    if (m_listening) {
        m_pollTimer.start();
        if (m_eventsEnabled)
            armWatch();
    } else {
        m_pollTimer.stop();
        m_soon.stop();
        disarmWatch();
    }
    // LISTEN's answer changes the file, so the next poll reads it back as an Echo, which carries
    // out nothing. EXIT runs after the timers and watch are stopped.
    processMirrorCommand(QLatin1String(m_listening ? "LISTEN" : "EXIT"));
}

void CommandListener::setEventsEnabled(bool enabled)
{
    m_eventsEnabled = enabled;
    // Disabling drops the watch but keeps the inotify descriptor for a later re-arm.
    if (!enabled)
        disarmWatch();
    else if (m_listening)
        armWatch();
}

void CommandListener::processMirrorCommand(const QString &verb)
{
    const QString file = commandFilePath();
    // Without a share, every verb is ignored; only LISTEN says why.
    if (file.isEmpty()) {
        if (verb == QLatin1String("LISTEN"))
            qCInfo(reflectionLog) << "no share is set (Dovodi.Share): there is no command file to listen to";
        return;
    }
    if (verb.isEmpty() || verb == QLatin1String("FILE"))
        poll();
    else if (verb == QLatin1String("LISTEN"))
        CommandFile::writeAnswer(file, m_computerName);
    else if (verb == QLatin1String("EXIT"))
        QFile::remove(file);
}

void CommandListener::poll()
{
    // carryOut may let events in, so a timer or inotify event can reach poll while a command is
    // still running.
    if (m_running) {
        // A command is still running (it let events in); this one waits for it.
        m_pollWanted = true;
        return;
    }
    // The share may have been set anew since the last look.
    if (m_listening && m_eventsEnabled)
        armWatch();
    const CommandFileRead file = CommandFile::read(commandFilePath());
    // Unchanged, and still missing (both zero), look the same here. A refused file is not refused
    // again until it changes.
    if (file.stamp == m_lastStamp)
        return;
    // Recorded before the command runs, so a tick inside it never starts it again.
    m_lastStamp = file.stamp;
    if (!file.refusal.isEmpty())
        return refuse(file.refusal);
    const MirrorCommand command = CommandFile::interpret(file.text, m_computerName);
    qCDebug(reflectionLog) << "command file" << int(command.kind);
    if (const QString reason = refusalOf(command); !reason.isEmpty())
        return refuse(reason);
    // The target may destroy this listener inside carryOut. QPointer detects that, and then no
    // member is touched.
    QPointer<CommandListener> alive(this);
    m_running = true;
    carryOut(command);
    if (!alive)
        return;
    m_running = false;
    emit commandHandled(command);
    // The waiting look runs later from the event loop, through m_soon.
    if (m_pollWanted) {
        m_pollWanted = false;
        m_soon.start();
    }
}

QString CommandListener::refusalOf(const MirrorCommand &command) const
{
    using Kind = MirrorCommand::Kind;
    if (command.kind == Kind::Key)
        return RemoteKeys::refusal(command.keyCode, command.shift, m_target.panelOpen());
    // "?" keywords start programs and open the share's shortcuts.
    if (command.kind == Kind::Keyword && command.text.startsWith(u'?'))
        return QStringLiteral("the keyword %1 would start a program").arg(command.text);
    return {};
}

void CommandListener::refuse(const QString &reason)
{
    qCWarning(reflectionLog).noquote() << "command file refused:" << commandFilePath() << "-" << reason;
    emit commandRefused(reason);
}

void CommandListener::carryOut(const MirrorCommand &command)
{
    using Kind = MirrorCommand::Kind;
    switch (command.kind) {
    case Kind::Keyword:
        m_target.runKeyword(command.text);
        break;
    // goToChannel takes a non-const reference and may empty it, so it gets a copy, not the
    // command's text.
    case Kind::Channel: {
        QString channel = command.text;
        m_target.goToChannel(channel);
        break;
    }
    case Kind::Clipboard:
        m_target.setClipboardText(command.text);
        break;
    case Kind::Paste:
        m_target.pasteSource(command.text);
        break;
    case Kind::Key:
        m_target.pressKey(command.keyCode, command.shift);
        break;
    // An Echo is this window's own answer; it does nothing but is still reported as handled.
    case Kind::Echo:
    case Kind::Nothing:
        break;
    }
}

void CommandListener::requestPoll()
{
    if (m_running)
        m_pollWanted = true;
    else
        m_soon.start();
}

void CommandListener::armWatch()
{
    const QString folder = commandFolder();
    // Already watching this folder: nothing to do.
    if (m_watch >= 0 && folder == m_watchedFolder)
        return;
    disarmWatch();
    if (folder.isEmpty())
        return;
    // The inotify descriptor and its notifier are made once and kept across changes of folder.
    if (m_inotify < 0) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return;
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CommandListener::readEvents);
    }
    // Whole writes and renames into place; a write still going on is left to its close.
    const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF
                          | IN_ONLYDIR;
    // Failure, for example for a folder that does not exist yet, leaves m_watch at -1, and a later
    // poll tries again.
    m_watch = ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), mask);
    if (m_watch >= 0)
        m_watchedFolder = folder;
    else
        qCDebug(reflectionLog).noquote() << "no events for" << folder << "- polling";
}

void CommandListener::disarmWatch()
{
    if (m_watch >= 0 && m_inotify >= 0)
        ::inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
    m_watchedFolder.clear();
}

void CommandListener::readEvents()
{
    // The buffer is aligned so the casts to inotify_event below are aligned.
    alignas(inotify_event) char buffer[4096];
    const QByteArray fileName = QFile::encodeName(m_mirrorId + QLatin1String(".txt"));
    bool ours = false;
    for (;;) {
        // The descriptor is non-blocking, so the loop drains every queued event and ends when read
        // fails with nothing left.
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is a header followed by event->len bytes of padded name. Adding both
            // reaches the next record.
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                ours = true; // events were lost: look anyway
                continue;
            }
            // Events from an earlier, removed watch are skipped.
            if (event->wd != m_watch)
                continue;
            // IN_IGNORED arrives once the kernel has dropped the watch, so no rm_watch is needed
            // for it.
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // The folder went; the next poll watches it again once it is back.
                m_watch = -1;
                m_watchedFolder.clear();
                continue;
            }
            // The name is NUL-terminated within its len bytes.
            if (event->len > 0 && QByteArray(event->name) == fileName)
                ours = true;
        }
    }
    // Any number of matching events gives a single poll request.
    if (ours && m_listening)
        requestPoll();
}
