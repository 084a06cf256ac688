/*
 * Runs a program under a time limit by pumping a local event loop until the process ends, fails to
 * start, or the 200 ms tick finds the limit passed. Output from both channels is collected as it
 * arrives. The tick also reports progress. After the loop, the child's process group is killed
 * again, so helpers it left behind do not outlive the run.
 */
#include "snapshot/BoundedProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr int ProgressIntervalMs = 200;
// Output beyond this is dropped: only the last lines say why a run failed.
constexpr qsizetype MaxOutputChars = 256 * 1024;

// A negative pid signals the whole group. The pid > 0 guard keeps kill(0) from signalling our own
// process group when no child pid is known.
void killGroup(qint64 pid)
{
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}
} // namespace

BoundedRun runBounded(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      int timeoutMs, const std::function<void(int elapsedMs)> &progress)
{
    BoundedRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that a time-out also ends the helpers a browser starts.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    QEventLoop loop;
    QElapsedTimer elapsed;
    QTimer tick;
    tick.setInterval(ProgressIntervalMs);
    bool timedOut = false;
    bool failedToStart = false;
    qint64 pid = 0;
    // When the text passes 256K characters, only the last 128K are kept, so trimming happens
    // seldom and the latest lines survive.
    QObject::connect(&process, &QProcess::readyRead, &loop, [&] {
        run.output += QString::fromLocal8Bit(process.readAll());
        if (run.output.size() > MaxOutputChars)
            run.output = run.output.right(MaxOutputChars / 2);
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    // The time-out is checked only on a tick, so a run may overrun it by up to one 200 ms
    // interval.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (progress)
            progress(int(elapsed.elapsed()));
        if (elapsed.elapsed() >= timeoutMs) {
            timedOut = true;
            killGroup(pid);
            loop.quit();
        }
    });

    elapsed.start();
    process.start();
    pid = process.processId();
    // A failure to start can be reported during start() itself, or afterwards through the state
    // and error, so both are checked.
    if (!failedToStart && process.state() != QProcess::NotRunning) {
        tick.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        failedToStart = true;
    }
    tick.stop();

    if (failedToStart) {
        run.outcome = BoundedRun::FailedToStart;
        return run;
    }
    // Still running here means the loop left through the time-out, so the group is killed and
    // given up to 5 seconds to end.
    if (process.state() != QProcess::NotRunning) {
        killGroup(pid);
        process.waitForFinished(5000);
    }
    run.output += QString::fromLocal8Bit(process.readAll());
    // Whatever the group left behind goes too.
    killGroup(pid);
    // A timed-out run counts as TimedOut even though the kill makes it look crashed.
    if (timedOut)
        run.outcome = BoundedRun::TimedOut;
    else if (process.exitStatus() == QProcess::CrashExit)
        run.outcome = BoundedRun::Crashed;
    else
        run.outcome = BoundedRun::Finished;
    run.exitCode = process.exitCode();
    return run;
}
