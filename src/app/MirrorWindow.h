#pragma once
#include "app/MirrorCommands.h"
#include "app/MirrorLists.h"
#include "app/MirrorWeb.h"
#include "app/MirrorState.h"
#include "app/Startup.h"
#include "content/Navigator.h"
#include "content/Slideshow.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyHandler.h"
#include "window/DisplaySurface.h"
#include "window/PictureLoader.h"
#include "window/WindowBehaviours.h"

#include <QWidget>

#include <memory>

class QLabel;
class ImageBox;
class PictureView;
class SettingsStore;
class SystemInfo;
class Clock;
class ProcessLauncher;
class RandomSource;
class ShellOpen;
class WebClient;

// The platform services one window works with.
struct MirrorServices {
    SettingsStore &settings;
    SystemInfo &system;
    Clock &clock;
    ProcessLauncher &launcher;
    ShellOpen &shell;
    RandomSource &random;
    WebClient &web;
    Sites sites;
    ProgramFile program;
};

// The Dovodi window: borderless, black, above other windows, the size of its picture. It
// owns the window state and its controls, and passes each event and request to the
// subsystem that handles it.
class MirrorWindow final : public QWidget,
                           public NavigationHost,
                           public PictureHost,
                           public StartupHost,
                           public SurfaceHost,
                           public SlideshowHost {
public:
    explicit MirrorWindow(MirrorServices services, QWidget *parent = nullptr);
    ~MirrorWindow() override;

    // Runs the start-up sequence; false when the program is to end at once.
    bool Load(const QString &commandLine);

    MirrorState &state() { return m_state; }
    MirrorServices &services() { return m_services; }
    Navigator &navigator() { return m_navigator; }
    DisplaySurface &surface() { return m_surface; }
    WindowBehaviours &behaviours() { return m_behaviours; }
    Slideshow &slideshow() { return m_slideshow; }
    KeyHandler &keys() { return m_keys; }
    PictureView &picture1() { return *m_picture1; }
    MirrorLists &lists() { return *m_lists; }
    MirrorWeb &web() { return *m_web; }

    // List sources
    void SaveContentList();
    void ContentCopy();

    // Shared by several hosts
    void FitWindow() override;
    void CenterForm() override;
    void Back_Click() override;
    void Forward_Click() override;
    void GetPictureURL(const QString &source) override;
    std::optional<QString> FillVariables(const QString &text) override;
    bool GetWebJpeg(QString &address) override;
    void showWindow(bool visible) override;
    void AnimateExit(bool animate) override;
    qint32 GetIdleSeconds() override;

    // Navigation host
    void SlideContent(int direction) override;
    QString splashAddress() const override;

    // Picture host
    void setPicture(QImage &&picture) override;
    QSize pictureSizeTwips() const override;
    void keepLoadedCopy() override;
    void dropLoadedCopy() override;
    void showWindow() override;
    void hideDragText() override;
    void setCaption(const QString &caption) override;
    void LoadMirrorPic(const QString &name) override;

    // Start-up host
    void showInformation(const QString &title, const QString &text) override;
    void About() override;
    QString askRegion(const QString &brandTitle) override;
    bool otherInstanceRunning() override;
    QSize screenSizePx() const override;
    void DrawSetup() override;
    void ReflectURL(const QString &address, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) override;
    void ReflectURLList(const QString &listFile, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) override;
    QString GetSendToFileList(const QString &text) override;
    void PasteURL(QString &text) override;
    bool LoadImages(const QString &pattern, bool subFolders) override;
    void LoadImagePlayList(const QString &file, const QString &text) override;
    bool LoadPictureGdip(const QString &path) override;
    void showTextCaption(const QString &text) override;
    QString clipboardText() override;
    bool showClipboardBitmap() override;
    void GetWebContent(const QString &keyword) override;
    void GrabDesktop(const QString &target) override;
    void keywordPanelStart() override;
    void enableTimer1(bool on) override;
    void StartSlideShow() override;
    void finishWindow(int mouseModeOption) override;

    // Surface host
    void endProgram() override;
    void refreshCaption() override;
    void stopAutoScroll() override;
    void startAction(const QString &commandLine) override;
    void showWindowMenu(const QPoint &globalPos) override;
    void FollowInfoWindow() override;

    // Slideshow host
    void RefreshFeed() override;
    void showPlaySlide(bool shown) override;
    int pictureTop() const override;
    int pictureHeight() const override;
    int windowHeight() const override;
    void setPictureTop(int top) override;

    // Clones: further windows of this process on the current picture.
    void CloneMirror();
    void SetClone(bool bClone, const QString &sURL);
    qint16 iClones = 0; // on the first window: clones open

    // Life cycle
    void GotFocus();
    void Unload();
    void ProcessMirrorCommand(const QString &verb);

protected:
    bool event(QEvent *event) override;
    // The window sees every key before its controls do, and leaves it to them afterwards.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void wireMouse();

    MirrorServices m_services;
    MirrorState m_state;
    PictureView *m_picture1;
    ImageBox *m_image1;
    QLabel *m_dragText;
    QLabel *m_playSlide;
    QImage m_picTemp;
    Slideshow m_slideshow;
    DisplaySurface m_surface;
    WindowBehaviours m_behaviours;
    PictureLoader m_loader;
    Navigator m_navigator;
    MirrorCommands m_commands;
    DesktopPrograms m_programs;
    KeyHandler m_keys;
    std::unique_ptr<MirrorWeb> m_web;
    std::unique_ptr<MirrorLists> m_lists;
    std::unique_ptr<Startup> m_startup;
    bool m_unloaded = false;
    MirrorWindow *m_firstWindow = nullptr; // for a clone: the window that counts it
    struct KeySeen {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        int key = 0;
        bool operator==(const KeySeen &) const = default;
    };
    KeySeen m_lastKey;
};
