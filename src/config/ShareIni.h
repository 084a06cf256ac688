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

private:
    const SettingsStore &m_store;
};
