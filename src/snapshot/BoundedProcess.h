#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Runs a program without a shell, in a process group of its own, and waits for it in a
// local event loop that leaves user input waiting (the window still paints). A program that
// overruns the time-out is killed with every process it started.
struct BoundedRun {
    enum Outcome { Finished, FailedToStart, TimedOut, Crashed };
    Outcome outcome = FailedToStart;
    int exitCode = -1;
    QString output; // stdout and stderr together
};

BoundedRun runBounded(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      int timeoutMs, const std::function<void(int elapsedMs)> &progress);
