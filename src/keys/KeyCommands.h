#pragma once
#include <QSize>
#include <QString>

#include <optional>

// Everything the key handler asks of the window it belongs to: the routines a key starts
// and the few things it needs to know about the window. The window implements it; each
// routine keeps its own error handling and never throws, so one failing command leaves the
// others of the same key to run.
class KeyCommands {
public:
    virtual ~KeyCommands() = default;

    // --- What the handler needs to know
    virtual bool SearchPanelVisible() const = 0;   // frameSearch
    virtual bool KeywordPanelVisible() const = 0;  // frameInput
    virtual bool SaveBarVisible() const = 0;       // Frame1
    virtual int GetMonitorCount() const = 0;
    virtual bool PicPanable() const = 0;
    virtual bool FirstStickerVisible() const = 0;  // DragGif(0)
    virtual int PictureTop() const = 0;            // Picture1's top
    virtual QSize WindowSizePx() const = 0;        // the window's size in pixels, as it is now
    virtual QString ClipboardText() const = 0;
    virtual bool ProgramEnding() const = 0;        // the program was told to end during this key

    // --- Ending
    virtual void EndProgram() = 0;                 // at once: no unload, no exit animation
    virtual void CloseWindow() = 0;                // unload the window, without the exit animation

    // --- Content list and list sources
    virtual void Back_Click() = 0;
    virtual void Forward_Click() = 0;
    virtual void AdvanceSlide(QString &ChannelNo) = 0;
    virtual void DeleteCurrentEntry(bool bDeleteFile) = 0;
    virtual void GetPictureURL(const QString &source) = 0;
    virtual void PasteURL(QString &text) = 0;
    virtual void SaveContentList() = 0;
    virtual void ContentCopy() = 0;
    virtual QString GetTriggerCommand(const QString &keyword) = 0;

    // --- Slideshow and timers
    virtual void StartSlideShow() = 0;
    virtual void SlideContent(qint16 iSlideDirection) = 0;
    virtual void SetTimer1(int intervalMs, bool enabled) = 0;
    virtual void SetListenTimer(bool enabled) = 0; // timerListen

    // --- Display and window behaviours
    virtual void FitWindow() = 0;
    virtual void RelativeResize() = 0;
    virtual void TogglePicSize(qint16 iMode) = 0;
    virtual void ToggleMode(qint16 iMode) = 0;
    virtual void ToggleTransparency() = 0;
    virtual void ToggleOnTop() = 0;
    virtual void ToggleHide() = 0;
    virtual void CenterForm() = 0;
    virtual void MoveToMonitor(int index) = 0;     // 0-based
    // A size change runs FitWindow as the window's resize event does, so WindowSizePx
    // afterwards tells the size that held.
    virtual void ResizeWindowByPx(int dw, int dh) = 0;
    virtual void MoveWindowByPx(int dx, int dy) = 0;
    virtual void SetPictureTop(int top) = 0;
    virtual void ShowSizeAllPointer() = 0;         // the four-way arrow of pan mode

    // --- Pens and stickers
    virtual void KBPenShortcuts(qint16 &key, qint16 shift) = 0;
    virtual void ToggleColorLock() = 0;
    virtual void ToggleStickers() = 0;             // every DragGif(i) between shown and hidden
    virtual void AddSticker() = 0;                 // a new DragGif element at 0,0

    // --- Panels
    virtual void OpenSearchPanel() = 0;            // centre, size and show frameSearch
    virtual void OpenKeywordPanel() = 0;           // centre and size frameInput
    virtual void RunSearch() = 0;                  // imgSearch's click
    virtual void KeywordPanelOK() = 0;             // imgOKInput's click
    virtual void CloseSearchPanel() = 0;           // imgCancel's click
    virtual void CloseKeywordPanel() = 0;          // imgCancelInput's click
    virtual void CloseSaveBar() = 0;               // FileAsClose's click
    virtual void TogglePrivateKeyword() = 0;       // hide chkPrivateKeyword, switch txtInput's mask

    // --- Keyword service and offline store
    virtual void GetWebContent(const QString &keyword) = 0;
    virtual void FileLocalContent(const QString &keyword, QString &file) = 0;

    // --- Other windows
    virtual void ShowTouchDial() = 0;              // frmTouchDial, not modal
    virtual void SetChannelDial(qint32 lChannelNo) = 0;
    virtual void ShowFlagWindow() = 0;             // frmMirrorInfo over the window, translucent
    virtual void About() = 0;

    // --- Reflection, output and listener
    virtual void ProcessMirrorCommand(const QString &verb) = 0;
    // No position is passed: the snapshot takes its default place.
    virtual void ReflectURL(const QString &sURL, bool bSilent, const QString &sSuffix, int urlHeight,
                            int urlWidth, bool bFireFox) = 0;
    virtual void ReflectImage(QString &sFile, bool bTimeStamp) = 0;
    virtual void CarbonCopy(QString &sCCImage) = 0;
    virtual void CloneMirror() = 0;
    virtual void LookAtThis(QString &sFile, QString &bUnique) = 0;
    virtual void TakeALook(const QString &sFile, QString &bUnique) = 0;
    virtual void SendToApp(const QString &sURLOutput) = 0;
    virtual QString OutputImages() = 0;
    virtual void SetNetworkShare() = 0;
    virtual void PrintImage(double x, double y, double scale) = 0; // Picture1's picture
    virtual void MailWithMapi() = 0;
    virtual void MailImages(bool bAll) = 0;
    virtual void CheckForUpdate() = 0;

    // --- Messages and prompts (an empty title: the window's own caption, as the desktop's boxes had)
    virtual void ShowMessage(const QString &text, const QString &title) = 0;
    // The answer as typed; nullopt when the user cancelled.
    virtual std::optional<QString> AskText(const QString &prompt, const QString &title,
                                           const QString &defaultText) = 0;
};
