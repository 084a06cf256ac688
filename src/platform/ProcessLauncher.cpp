/*
 * Turns a command line into a program and its arguments and starts the program detached, with no
 * shell in between. startCommandLine splits the line first, fills marks inside each piece, then
 * passes the first piece as the program to the virtual start. SystemLauncher looks the name up,
 * sends the child's standard streams to the null device and, for the styles without focus, adds
 * the unfocused-start variable to the child's environment.
 */
#include "platform/ProcessLauncher.h"

#include "platform/PlatformLog.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Starts nothing for an empty or blank line, or when the first piece is "" after splitting or
// filling.
bool ProcessLauncher::startCommandLine(const QString &commandLine, WindowStyle style, const ArgumentValues &fill)
{
    QStringList pieces = fillArguments(splitCommandLine(commandLine), fill);
    if (pieces.isEmpty() || pieces.first().isEmpty())
        return false;
    const QString program = pieces.takeFirst();
    return start(program, pieces, style);
}

// Example: a "b c" "say ""hi""" gives a, then b c, then say "hi"; runs of blanks make no empty
// pieces.
QStringList ProcessLauncher::splitCommandLine(const QString &commandLine)
{
    QStringList pieces;
    QString current;
    bool inQuotes = false;
    bool havePiece = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (c == u'"') {
            // Only inside quotes does a doubled quote stand for one literal quote; outside, ""
            // opens and closes an empty group.
            if (inQuotes && i + 1 < commandLine.size() && commandLine.at(i + 1) == u'"') {
                current += u'"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            // A quote on its own marks a piece, so "" yields an empty argument rather than
            // nothing.
            havePiece = true;
        } else if (!inQuotes && (c == u' ' || c == u'\t')) {
            if (havePiece)
                pieces << current;
            current.clear();
            havePiece = false;
        } else {
            current += c;
            havePiece = true;
        }
    }
    if (havePiece)
        pieces << current;
    return pieces;
}

QStringList ProcessLauncher::fillArguments(QStringList pieces, const ArgumentValues &fill)
{
    // Marks are replaced in list order within each piece: with %1 filled by x, the piece --open=%1
    // becomes --open=x and stays one argument.
    for (QString &piece : pieces)
        for (const auto &[name, value] : fill)
            piece.replace(name, value);
    return pieces;
}

QString SystemLauncher::resolveProgram(const QString &program)
{
    // A name containing a slash is taken as a path and must be an executable regular file; a bare
    // name is looked up on PATH.
    auto found = [](const QString &name) -> QString {
        if (name.contains(u'/'))
            return QFileInfo(name).isExecutable() && QFileInfo(name).isFile() ? name : QString();
        return QStandardPaths::findExecutable(name);
    };
    QString path = found(program);
    // If "notepad.exe" is not found, it is retried as "notepad"; the ending is matched without
    // regard to case.
    if (path.isEmpty() && program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        path = found(program.chopped(4));
    return path;
}

bool SystemLauncher::start(const QString &program, const QStringList &arguments, WindowStyle style)
{
    const QString path = resolveProgram(program);
    if (path.isEmpty()) {
        qCInfo(platformLog).noquote() << "cannot start" << program << "- no such program";
        return false;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    // With all three streams on the null device, the detached child neither waits for input nor
    // writes into this program's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Other styles start with the inherited environment unchanged; no other part of the style
    // affects the start.
    if (style == WindowStyle::NormalNoFocus || style == WindowStyle::MinimizedNoFocus) {
        // Starts from the full system environment rather than an empty one, so the child keeps
        // PATH, DISPLAY and the rest, with the one variable added.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(StartUnfocusedVariable), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
    }
    // The arguments stay out of the log: they may be addresses with the user's names in them.
    if (!process.startDetached()) {
        qCInfo(platformLog).noquote() << "cannot start" << path << "-" << process.errorString();
        return false;
    }
    qCDebug(platformLog).noquote() << "started" << path;
    return true;
}
