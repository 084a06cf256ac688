#pragma once
#include <QString>
#include <QStringList>

class ProcessLauncher;
class SystemInfo;

// The desktop programs a key starts: the painter (F4), the picture editor (F9), the file
// manager showing a file (Alt+E) and the browser on the help page (F1). Every start goes
// through the launcher, without a shell; a file always travels as one argument.
class DesktopPrograms {
public:
    DesktopPrograms(ProcessLauncher &launcher, const SystemInfo &system) : m_launcher(launcher), m_system(system) {}

    // Each does nothing and answers false unless the file is an existing file.
    bool startPainter(const QString &file);
    bool startEditor(const QString &editorPath, const QString &file);
    bool showInFileManager(const QString &file);
    // The default browser on the product site's help page; false when there is none.
    bool openHelp(const QString &productSite);

    static bool isExistingFile(const QString &path);
    static QString helpAddress(const QString &productSite);
    // The painter's command line: [Programs] Painter= of $XDG_CONFIG_HOME/korva/programs.ini,
    // else the first of a few common painters found on the search path; "" when none is.
    static QString painterCommand();
    static QString programsFilePath();
    static const QStringList &painterCandidates();

private:
    bool sessionBusReachable() const;

    ProcessLauncher &m_launcher;
    const SystemInfo &m_system;
};
