#pragma once
#include "config/Sites.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

struct MirrorState;
class SettingsStore;
class SystemInfo;
class Clock;

// The services start-up reads: shared settings, the system, the clock and the web.
struct StartupServices {
    SettingsStore &settings;
    SystemInfo &system;
    Clock &clock;
    std::function<QString(const QString &)> GetWebText;
    Sites sites;
};

// The program file the window runs from: its name decides the kind of start.
struct ProgramFile {
    QString path;
    QString version; // major.minor.revision
    QString folder() const;
    // The file name without folder and extension.
    QString exeName() const;
};

// What start-up asks of the window and of the other subsystems.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void showInformation(const QString &title, const QString &text) = 0;
    virtual void About() = 0;
    virtual QString askRegion(const QString &brandTitle) = 0;
    virtual bool otherInstanceRunning() = 0;
    virtual QSize screenSizePx() const = 0;
    virtual void showWindow(bool visible) = 0;
    virtual std::optional<QString> FillVariables(const QString &text) = 0;
    virtual void DrawSetup() = 0;
    virtual void ReflectURL(const QString &address, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) = 0;
    virtual void ReflectURLList(const QString &listFile, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) = 0;
    virtual QString GetSendToFileList(const QString &text) = 0;
    virtual void PasteURL(QString &text) = 0;
    virtual bool LoadImages(const QString &pattern, bool subFolders) = 0;
    virtual void LoadImagePlayList(const QString &file, const QString &text) = 0;
    virtual void Back_Click() = 0;
    virtual bool GetWebJpeg(QString &address) = 0;
    virtual bool LoadPictureGdip(const QString &path) = 0;
    virtual void GetPictureURL(const QString &source) = 0;
    // The text as a caption over the watermark picture.
    virtual void showTextCaption(const QString &text) = 0;
    virtual QString clipboardText() = 0;
    virtual bool showClipboardBitmap() = 0;
    virtual void GetWebContent(const QString &keyword) = 0;
    virtual void GrabDesktop(const QString &target) = 0;
    virtual void keywordPanelStart() = 0;
    virtual void enableTimer1(bool on) = 0;
    virtual void StartSlideShow() = 0;
    // The finishing touches of the window: tooltip, top-most, place, hand, mouse mode, notice.
    virtual void finishWindow(int mouseModeOption) = 0;
};

// The window's load: decides the kind of start, keeps the start counters, reports use,
// settles the locale, reads the command line and loads the first content.
class Startup {
public:
    Startup(StartupServices services, StartupHost &host, MirrorState &state, ProgramFile program)
        : m_services(std::move(services)), m_host(host), m_state(state), m_program(std::move(program)) {}

    enum class Outcome { Run, End };
    Outcome Load(const QString &commandLine);

    // Facts the later steps and the About text use.
    QString commandLine() const { return m_commandLine; }

private:
    void kindOfStart();
    bool countStart();
    void reportUse();
    void settleLocale();
    void keywordFromFileName();
    bool readOptions();
    void firstLoad();
    bool lockKiosk();
    void secondLoad();
    bool isCommandWord() const;

    StartupServices m_services;
    StartupHost &m_host;
    MirrorState &m_state;
    ProgramFile m_program;

    QString m_commandLine;
    QString m_target;
    QString m_mainVersion, m_mainSignature, m_mainLastRun;
    bool m_firstRun = false;
    QString m_actionWord;
    qint64 m_startCount = 0;
    QString m_appName;
    QString m_dateSuffix;
    bool m_startSlideshow = false;
    bool m_subfolderSearch = false;
    int m_mouseModeOption = 0;
    QString m_sendToList;
    bool m_fallbackNeeded = false;
};
