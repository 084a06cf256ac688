/*
 * Turns SIGTERM and SIGINT into a signal on the event loop. The handler writes the signal number
 * as one byte into a process-wide pipe. A socket notifier on the read end calls readSignal, which
 * emits endRequested. Only one object can own the pipe at a time, and its destructor returns the
 * signals to their default.
 */
#include "platform/EndSignals.h"

#include "platform/PlatformLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One pipe for the process: written by the handler, read on the event loop.
int signalPipe[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGINT};

void onSignal(int number)
{
    // errno is saved and restored, so the code the signal interrupted sees its own value.
    const int saved = errno;
    // The next signal of this kind ends the program at once.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    // This sets the handling back to the default, so the second signal of this kind ends the
    // program at once.
    sigaction(number, &plain, nullptr);
    const unsigned char byte = static_cast<unsigned char>(number);
    // The pipe is non-blocking, so a full pipe drops the byte instead of blocking inside the
    // handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    // An open pipe means another object already handles the signals. That object, or a failed
    // pipe, leaves m_notifier null, so the destructor does nothing.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCInfo(platformLog) << "the end signals are left to their default";
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    struct sigaction handled {};
    handled.sa_handler = onSignal;
    sigemptyset(&handled.sa_mask);
    // SA_RESTART restarts slow calls that the signal interrupted instead of failing them with
    // EINTR.
    handled.sa_flags = SA_RESTART;
    for (int number : HandledSignals)
        sigaction(number, &handled, nullptr);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int number : HandledSignals)
        sigaction(number, &plain, nullptr);
    // The handlers are reset before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    // The reset lets a later EndSignals open the pipe again.
    signalPipe[0] = signalPipe[1] = -1;
}

void EndSignals::readSignal()
{
    unsigned char byte = 0;
    // Every queued byte is drained, one per signal, until the non-blocking read finds the pipe
    // empty.
    while (::read(signalPipe[0], &byte, 1) == 1) {
        qCInfo(platformLog) << "signal" << int(byte) << "ends the program";
        m_requested = true;
        emit endRequested(int(byte));
    }
}
