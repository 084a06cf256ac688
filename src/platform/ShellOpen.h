#pragma once
#include <QString>

class ProcessLauncher;

// Opens a document, folder or address with the desktop's own program for it.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual bool open(const QString &target) = 0;
    // A document or folder with the program the desktop associates with it; a relative name
    // is taken from the working folder when one is given. Linux has one verb for every kind
    // of file, shortcuts included.
    bool openDocument(const QString &document, const QString &workingFolder);
};

class XdgShellOpen final : public ShellOpen {
public:
    explicit XdgShellOpen(ProcessLauncher &launcher) : m_launcher(launcher) {}
    bool open(const QString &target) override;

private:
    ProcessLauncher &m_launcher;
};
