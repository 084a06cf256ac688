#pragma once
#include <QString>

class ProcessLauncher;

// Opens a document, folder or address with the desktop's own program for it.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual bool open(const QString &target) = 0;
};

class XdgShellOpen final : public ShellOpen {
public:
    explicit XdgShellOpen(ProcessLauncher &launcher) : m_launcher(launcher) {}
    bool open(const QString &target) override;

private:
    ProcessLauncher &m_launcher;
};
