#pragma once

#include <QString>

#include <optional>

class Clock;
class Navigator;
struct StartupFacts;
class ProcessLauncher;
class SettingsStore;
class WebClient;

// Passing pictures to other windows and programs through the share.
class SharingCommands {
public:
    virtual ~SharingCommands() = default;
    // An empty file: the current entry.
    virtual void reflectImage(const QString &file, bool timeStamp) = 0;
    virtual void carbonCopy(const QString &file) = 0;
    virtual void lookAtThis(const QString &file, const QString &unique) = 0;
    virtual void takeALook(const QString &file, const QString &unique) = 0;
    virtual void sendToApp(const QString &fileOrList) = 0;
    virtual QString outputImages() = 0;
    virtual void setNetworkShare() = 0;
};

// What passing pictures on asks of the window.
class SharingHost {
public:
    virtual ~SharingHost() = default;
    virtual std::optional<QString> fillVariables(const QString &text) = 0;
    // After starting another window of ours: this one keeps the focus.
    virtual void keepFocus() = 0;
    // The answer as typed; nullopt when the user cancelled.
    virtual std::optional<QString> promptText(const QString &prompt, const QString &title,
                                              const QString &defaultText) = 0;
};

struct SharingServices {
    SettingsStore &settings;
    ProcessLauncher &launcher;
    WebClient &web;
    const Clock &clock;
};

// Reflect, look, carbon copy, the share folder and sending to another program. Every
// operation reads the share afresh, ignores its failures (they are logged) and overwrites
// existing targets. Pictures from the list are handed to programs as single arguments,
// never through a shell.
class Sharing final : public SharingCommands {
public:
    // The facts give the computer's name and the temporary folder once start-up has run.
    Sharing(SharingServices services, Navigator &navigator, SharingHost &host, const StartupFacts &facts,
            QString programPath);

    // Into the share under this computer's name (with a time stamp when asked); a picture
    // from elsewhere with the stamp flag keeps its own name.
    void reflectImage(const QString &file, bool timeStamp) override;
    // A new process of ours on the picture; this window keeps the focus.
    void carbonCopy(const QString &file) override;
    // Publishes the picture as "_Look.jpg", or as "_Look/<unique>.jpg".
    void lookAtThis(const QString &file, const QString &unique) override;
    // Shows the look picture: here for a list of one, else in a new process.
    void takeALook(const QString &file, const QString &unique) override;
    // The share INI's AppSend program with the file (or list) and AppParam's words.
    void sendToApp(const QString &fileOrList) override;
    // The list written for other programs; its path.
    QString outputImages() override;
    void setNetworkShare() override;

    // Where each operation writes, for this share and computer.
    static QString reflectTarget(const QString &share, const QString &computerName, const QString &file,
                                 const QString &stampPart);
    static QString lookTarget(const QString &share, const QString &unique);

private:
    QString share() const;
    bool copyOver(const QString &from, const QString &to);

    SharingServices m_services;
    Navigator &m_navigator;
    SharingHost &m_host;
    const StartupFacts &m_facts;
    QString m_programPath;
};
