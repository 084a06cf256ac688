#pragma once
#include "app/MirrorState.h"
#include "app/Startup.h"
#include "content/Navigator.h"
#include "window/PictureLoader.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class PictureView;
class SettingsStore;
class SystemInfo;
class Clock;
class ProcessLauncher;
class ShellOpen;

// The platform services one window works with.
struct MirrorServices {
    SettingsStore &settings;
    SystemInfo &system;
    Clock &clock;
    ProcessLauncher &launcher;
    ShellOpen &shell;
    std::function<QString(const QString &)> GetWebText;
    Sites sites;
    ProgramFile program;
};

// The Dovodi window: borderless, black, above other windows, the size of its picture. It
// owns the window state and its controls and passes each event to the subsystem that
// handles it.
class MirrorWindow final : public QWidget, public NavigationHost, public PictureHost, public StartupHost {
public:
    explicit MirrorWindow(MirrorServices services, QWidget *parent = nullptr);
    ~MirrorWindow() override;

    // Runs the start-up sequence; false when the program is to end at once.
    bool Load(const QString &commandLine);

    MirrorState &state() { return m_state; }
    Navigator &navigator() { return m_navigator; }

    // Display surface and sizing
    void FitWindow() override;
    void CenterForm();
    QSize windowSizeTwips() const;

    // Navigation host
    void GetPictureURL(const QString &source) override;
    void SlideContent(int direction) override;
    QString splashAddress() const override;

    // Picture host
    std::optional<QString> FillVariables(const QString &text) override;
    bool GetWebJpeg(QString &address) override;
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
    void showWindow(bool visible) override;
    void DrawSetup() override;
    void ReflectURL(const QString &address, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) override;
    void ReflectURLList(const QString &listFile, const QString &dateSuffix, bool useFirefox, bool useSnapshotTool) override;
    QString GetSendToFileList(const QString &text) override;
    void PasteURL(QString &text) override;
    bool LoadImages(const QString &pattern, bool subFolders) override;
    void LoadImagePlayList(const QString &file, const QString &text) override;
    void Back_Click() override;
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

    // Life cycle
    void GotFocus();
    void Unload();
    void ProcessMirrorCommand(const QString &verb);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeWindowTwips(int widthTwips, int heightTwips);

    MirrorServices m_services;
    MirrorState m_state;
    PictureView *m_picture1;
    QLabel *m_dragText;
    QImage m_picTemp;
    QTimer m_timer1;
    PictureLoader m_loader;
    Navigator m_navigator;
    std::unique_ptr<Startup> m_startup;
    bool m_unloaded = false;
    bool m_fitting = false;
};
