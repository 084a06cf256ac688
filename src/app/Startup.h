#pragma once
#include "config/Sites.h"
#include "platform/Instances.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

struct StartupFacts;
class Navigator;
class SettingsStore;
class SystemInfo;
class Clock;

// The services start-up reads: shared settings, the system, the clock and the web.
struct StartupServices {
    SettingsStore &settings;
    SystemInfo &system;
    Clock &clock;
    std::function<QString(const QString &)> fetchText;
    Sites sites;
    // Requests whose answer the start does not need go out while it goes on.
    std::function<void(const QString &)> sendWithoutWaiting;
};

// The program file the window runs from: its name decides the kind of start.
struct ProgramFile {
    QString path;
    QString version; // major.minor.revision
    QString folder() const;
    // The file name without folder and extension.
    QString exeName() const;
};

// What start-up asks of the window itself.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual void showInformation(const QString &title, const QString &text) = 0;
    virtual void about() = 0;
    virtual QString askRegion(const QString &brandTitle) = 0;
    virtual bool otherInstanceRunning() = 0;
    virtual QSize screenSizePx() const = 0;
    virtual std::optional<QString> fillVariables(const QString &text) = 0;
    // The options are read: the subsystems take their starting values from the facts.
    virtual void applyStartOptions() = 0;
    // The names of a Send To line, CR LF separated; empty when the whole text names one existing file.
    virtual QString sendToFileList(const QString &text) = 0;
    virtual bool fetchWebPicture(QString &address) = 0;
    virtual bool loadPictureOverWhite(const QString &path) = 0;
    // The text as a caption over the watermark picture.
    virtual void showTextCaption(const QString &text) = 0;
    virtual QString clipboardText() const = 0;
    virtual bool showClipboardBitmap() = 0;
    // The finishing touches of the window: tooltip, top-most, place, hand, mouse mode, notice.
    virtual void finishWindow(int mouseModeOption) = 0;
};

// The window's load: decides the kind of start, keeps the start counters, reports use,
// settles the locale, reads the command line and loads the first content. The list starts
// as the target, and a plain picture shows through the navigator; what the other
// subsystems do for the start it asks with a signal, each wired once to its owner.
class Startup final : public QObject {
    Q_OBJECT
public:
    Startup(StartupServices services, StartupHost &host, Navigator &navigator, StartupFacts &facts,
            ProgramFile program)
        : m_services(std::move(services)), m_host(host), m_navigator(navigator), m_facts(facts),
          m_program(std::move(program))
    {
    }

    enum class Outcome { Run, End };
    Outcome load(const QString &commandLine);

signals:
    // The window hides until there is something to show.
    void windowVisibilityRequested(bool visible);
    // A snapshot start: the page, or each page of a list file, rendered into the content folder.
    void pageSnapshotRequested(const QString &address, bool silent, const QString &suffix, int heightPx, int widthPx,
                               bool useFirefox);
    void pageListSnapshotRequested(const QString &listFile, bool silent, const QString &suffix, int heightPx,
                                   int widthPx, bool useFirefox);
    // The files of a Send To line become the list, and the first is shown.
    void sendToListRequested(const QString &files);
    void imagesRequested(const QString &pattern, bool subFolders);
    void playListRequested(const QString &file, const QString &text);
    void webContentRequested(const QString &keyword);
    void desktopGrabRequested(const QString &target);
    void keywordPanelRequested();
    // The slideshow option: the show runs from the start.
    void slideshowStartRequested();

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
    static bool isCommandWord(const QString &target);

    StartupServices m_services;
    StartupHost &m_host;
    Navigator &m_navigator;
    StartupFacts &m_facts;
    ProgramFile m_program;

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
    KioskLock m_kioskLock; // held while the kiosk runs
};
