#pragma once
#include <QString>

class SettingsStore;

// The window's readers of the shared folder's INI file. Each opens the file afresh;
// anything missing reads as the empty text.
class ShareIni {
public:
    explicit ShareIni(const SettingsStore &store) : m_store(store) {}

    QString path() const;
    QString contentPath() const;
    QString watermark() const;
    // The trigger command of [Trigger.<keyword>], only while its Trigger.Status is set.
    QString triggerCommand(const QString &keyword) const;
    QString read(const QString &section, const QString &key) const;
    // A setting that names a program, a command line or something for the desktop to open
    // (AppSend, AppParam, the triggers, the keyword shortcuts). Anyone who can write into the
    // share could otherwise make the window start their program, so these are read only from a
    // file that the user (or root) owns and no one else may write; from any other file they
    // read as missing, with a warning.
    QString readProgram(const QString &section, const QString &key) const;

private:
    const SettingsStore &m_store;
};
