#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// How a started program's first window should appear, in the terms callers use.
// Linux cannot tell an arbitrary program how to show its window, so every style
// starts the program detached and leaves its window to the program itself.
enum class WindowStyle { Hidden, NormalFocus, MinimizedFocus, MaximizedFocus, NormalNoFocus, MinimizedNoFocus };

// Set for a program started in a style without focus. Other programs ignore it; ours shows
// its first window without taking the focus from the window that started it.
inline constexpr char StartUnfocusedVariable[] = "KORVA_START_UNFOCUSED";

// Marks in a command line ("%1", "%url") and the values that take their place.
using ArgumentValues = QList<QPair<QString, QString>>;

// Starts programs without a shell: a command line is split into program and arguments
// first, and marks such as "%1" are filled inside each piece afterwards, so a value holding
// spaces, quotes or shell characters stays one argument and can never become a command.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual bool start(const QString &program, const QStringList &arguments, WindowStyle style) = 0;

    bool startCommandLine(const QString &commandLine, WindowStyle style, const ArgumentValues &fill = {});

    // Splits the way a command line is read on the desktop it came from: blanks separate,
    // double quotes group (a quote left open runs to the end), "" inside quotes is one quote.
    static QStringList splitCommandLine(const QString &commandLine);
    static QStringList fillArguments(QStringList pieces, const ArgumentValues &fill);
};

class SystemLauncher final : public ProcessLauncher {
public:
    bool start(const QString &program, const QStringList &arguments, WindowStyle style) override;
    // A program named with the ".exe" ending of its Windows name is found under its plain name.
    static QString resolveProgram(const QString &program);
};
