#pragma once
#include "app/Startup.h"
#include "channels/Channels.h"
#include "config/Sites.h"
#include "config/StartupFacts.h"
#include "config/SettingsStore.h"
#include "content/ListSources.h"
#include "content/Navigator.h"
#include "content/SlideFlow.h"
#include "content/Slideshow.h"
#include "keys/KeyHandler.h"
#include "keys/DesktopPrograms.h"
#include "output/Output.h"
#include "platform/ScreenSaver.h"
#include "snapshot/PageSnapshots.h"
#include "region/FlagWindow.h"
#include "reflection/CommandListener.h"
#include "reflection/Sharing.h"
#include "window/Annotations.h"
#include "window/DisplaySurface.h"
#include "window/FlowStage.h"
#include "window/Pens.h"
#include "window/PictureLoader.h"
#include "web/OfflineStore.h"
#include "web/TemplateVariables.h"
#include "web/WebPictures.h"
#include "window/WindowBehaviours.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class ImageBox;
class PictureView;
class FlowView;
class SaveStrip;
class ProgressLine;
class SettingsStore;
class SystemInfo;
class Clock;
class ProcessLauncher;
class RandomSource;
class ShellOpen;
class WebClient;
class WindowRegistry;
class SearchPanel;

// The platform services one window works with.
struct MirrorServices {
    SettingsStore &settings;
    SystemInfo &system;
    Clock &clock;
    ProcessLauncher &launcher;
    ShellOpen &shell;
    RandomSource &random;
    WebClient &web;
    ScreenSaver &screenSaver;
    Sites sites;
    ProgramFile program;
};

// The controls of the window that the subsystems draw into.
struct MirrorWidgets {
    QWidget &window;
    PictureView &pictureBox;
    ImageBox &thumbnailBox;
    QLabel &dragText;
    QLabel &playSign;
    FlowView &flowView;
    SaveStrip &saveStrip;
    ProgressLine &progress;
};

// One per window: owns the window's subsystems, wires them together and answers what each
// asks of the rest of the window. The widget hands it every event.
class MirrorController final : public QObject,
                               public PictureHost,
                               public SurfaceHost,
                               public StartupHost,
                               public ListHost,
                               public WindowCommands,
                               public SharingHost,
                               public KeywordHost,
                               public SnapshotHost {
    Q_OBJECT
public:
    MirrorController(MirrorServices services, MirrorWidgets widgets, WindowRegistry &registry, bool isClone);
    ~MirrorController() override;

    // Runs the start-up sequence; false when the program is to end at once.
    bool load(const QString &commandLine);
    // A clone shows the picture of the window that opened it.
    void showAsClone(const QString &source);

    const StartupFacts &facts() const { return m_facts; }
    Navigator &navigator() { return m_navigator; }
    DisplaySurface &surface() { return m_surface; }
    Annotations &annotations() { return m_annotations; }
    PictureLoader &pictureLoader() { return m_loader; }
    Slideshow &slideshow() { return m_slideshow; }
    SlideFlow &slideFlow() { return m_flow; }
    KeyHandler &keys() { return *m_keys; }
    ListSources &lists() { return m_lists; }
    Channels &channels() { return *m_channels; }
    // A web picture now on show, kept for offline use while offline mode is on.
    void keepOfflineCopy(const QString &address);

    // Events the widget hands on.
    void keyPressed(const QKeyEvent &event);
    void windowActivated();
    // The window is closing: the share forgets it, and a clone leaves the count.
    void unload();
    // The process ends without closing the window (its display went away): only what a
    // close leaves for other programs is done, as no window can be touched any more.
    void processEnding();
    CommandListener &listener() { return m_listener; }

    // Picture, surface, start-up and list hosts. The variables need the start's facts, which
    // only the window puts together; fetchWebPicture is still asked here rather than of the loader.
    std::optional<QString> fillVariables(const QString &text) override;
    bool fetchWebPicture(QString &address) override;
    void endProgram() override;
    void refreshCaption() override;
    bool endAutoScroll() override;
    void showWindowMenu(const QPoint &globalPos) override;
    void showInformation(const QString &title, const QString &text) override;
    void about() override;
    QString askRegion(const QString &brandTitle) override;
    // Seams the start's tests stand in for: other instances, the screen, the Send To line.
    bool otherInstanceRunning() override;
    QSize screenSizePx() const override;
    QString sendToFileList(const QString &text) override;
    void applyStartOptions() override;
    bool loadPictureOverWhite(const QString &path) override;
    void showTextCaption(const QString &text) override;
    QString clipboardText() const override;
    bool showClipboardBitmap() override;
    void finishWindow(int mouseModeOption) override;

    // The keyword service's questions, kept as one host that its tests record: the list's
    // changes are the list sources' and the navigator's, and the keyword address is the key
    // handler's, which is built after the channels (it holds them).
    QString keywordUrl() const override;
    bool loadFolder(const QString &pattern) override;
    void pasteAddress(const QString &address) override;
    void loadFeed(const QStringList &entries) override;
    bool slideVertical() const override;
    void slideToFirst(bool forward) override;

    // The snapshots' question
    void showSnapshot(const QImage &picture, const QString &file) override;

    // Window commands
    bool programEnding() const override { return m_ending; }
    void closeWindow() override;
    void cloneWindow() override;
    void showMessage(const QString &text, const QString &title) override;
    std::optional<QString> promptText(const QString &prompt, const QString &title,
                                      const QString &defaultText) override;
    // U: the updater starts, and the program ends, only when the downloads check out.
    void checkForUpdate() override;

    SearchPanel &searchPanel() { return *m_searchPanel; }
    FlagWindowOwner &flags() { return m_flags; }

    // What passing pictures on asks
    void keepFocus() override;

private:
    void wireMouse();
    void wireListener();
    void wireWebPictures();
    void wireStartup();
    void endStartBatch();
    // Work the first picture does not need (the day's usage report, which loads the network
    // module) waits until that picture has been painted.
    void afterFirstPaint(std::function<void()> work);
    static constexpr int FirstPaintPatienceMs = 2000;

    MirrorServices m_services;
    MirrorWidgets m_widgets;
    WindowRegistry &m_registry;
    StartupFacts m_facts;
    Navigator m_navigator;
    Pens m_pens;
    DisplaySurface m_surface;
    WindowBehaviours m_behaviours;
    Annotations m_annotations;
    TemplateVariables m_templates;
    WebPictures m_webPictures;
    PictureLoader m_loader;
    Slideshow m_slideshow;
    FlowStage m_flowStage;
    SlideFlow m_flow;
    ScreenSaverHold m_saverHold;
    // Before the list sources, which save through it.
    Output m_output;
    ListSources m_lists;
    DesktopPrograms m_programs;
    SearchPanel *m_searchPanel; // a child of the window
    FlagWindowOwner m_flags;
    OfflineStore m_offlineStore;
    std::unique_ptr<Channels> m_channels;
    std::unique_ptr<PageSnapshots> m_snapshots;
    std::unique_ptr<KeyHandler> m_keys;
    std::unique_ptr<Startup> m_startup;
    CommandListener m_listener;
    Sharing m_sharing;
    // The start's many settings reads and writes take one reading and one rewrite.
    std::unique_ptr<SettingsBatch> m_startBatch;
    bool m_ending = false;
    bool m_loading = false; // the start-up sequence runs
    bool m_unloaded = false;
    bool m_firstPaintPassed = false;
    std::vector<std::function<void()>> m_afterFirstPaint;

    // Clears this window's ID in the settings and deletes its command file, when the
    // settings name this process.
    void releaseIdentity();
};
