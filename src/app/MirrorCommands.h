/*
 * Carries out the KeyCommands routines for one MirrorWindow. Almost every override in the matching
 * source forwards to the window or to one of its parts (surface, navigator, behaviours, lists,
 * slideshow timer); a few answer from the clipboard or open a Qt dialog themselves. The object
 * keeps one piece of state of its own, the ending flag. startKey clears it, EndProgram and
 * markEnding set it, and ProgramEnding reports it, so a caller can ask after a routine whether the
 * program is now ending.
 */
#pragma once
#include "keys/KeyCommands.h"

class MirrorWindow;

// The routines the keys start, as the window carries them out. Routines of subsystems
// that are not built yet are marked placeholders and do nothing.
class MirrorCommands final : public KeyCommands {
public:
    // The window is held by reference and not owned, so it must outlive this object.
    explicit MirrorCommands(MirrorWindow &window) : m_window(window) {}

    bool SearchPanelVisible() const override;
    bool KeywordPanelVisible() const override;
    bool SaveBarVisible() const override;
    int GetMonitorCount() const override;
    bool PicPanable() const override;
    bool FirstStickerVisible() const override;
    int PictureTop() const override;
    QSize WindowSizePx() const override;
    QString ClipboardText() const override;
    // True once EndProgram or markEnding has run since the last startKey. This includes a pen
    // shortcut that asked to end.
    bool ProgramEnding() const override { return m_ending; }

    void EndProgram() override;
    void CloseWindow() override;

    void Back_Click() override;
    void Forward_Click() override;
    void AdvanceSlide(QString &ChannelNo) override;
    void DeleteCurrentEntry(bool bDeleteFile) override;
    void GetPictureURL(const QString &source) override;
    void PasteURL(QString &text) override;
    void SaveContentList() override;
    void ContentCopy() override;
    QString GetTriggerCommand(const QString &keyword) override;

    void StartSlideShow() override;
    void SlideContent(qint16 iSlideDirection) override;
    // The interval is set even when the timer is disabled. Starting an already running QTimer
    // restarts its count.
    void SetTimer1(int intervalMs, bool enabled) override;
    void SetListenTimer(bool enabled) override;

    void FitWindow() override;
    void RelativeResize() override;
    void TogglePicSize(qint16 iMode) override;
    void ToggleMode(qint16 iMode) override;
    void ToggleTransparency() override;
    void ToggleOnTop() override;
    void ToggleHide() override;
    void CenterForm() override;
    void MoveToMonitor(int index) override;
    // Each side is clamped to at least 1 px before FitWindow runs, so a shrink larger than the
    // window cannot give a zero or negative size.
    void ResizeWindowByPx(int dw, int dh) override;
    void MoveWindowByPx(int dx, int dy) override;
    void SetPictureTop(int top) override;
    void ShowSizeAllPointer() override;

    // key is an in/out code. It is left unchanged when the pen routine asks to end the program.
    // Otherwise it receives the code the pen routine returned, narrowed back to qint16, and the
    // pen is shown.
    void KBPenShortcuts(qint16 &key, qint16 shift) override;
    // Has an effect only in mouse mode 1 with hand mode off; in any other mode it does nothing.
    void ToggleColorLock() override;
    void ToggleStickers() override;
    void AddSticker() override;

    void OpenSearchPanel() override;
    void OpenKeywordPanel() override;
    void RunSearch() override;
    void KeywordPanelOK() override;
    void CloseSearchPanel() override;
    void CloseKeywordPanel() override;
    void CloseSaveBar() override;
    void TogglePrivateKeyword() override;

    void GetWebContent(const QString &keyword) override;
    void FileLocalContent(const QString &keyword, QString &file) override;

    void ShowTouchDial() override;
    void SetChannelDial(qint32 lChannelNo) override;
    void ShowFlagWindow() override;
    void About() override;

    void ProcessMirrorCommand(const QString &verb) override;
    void ReflectURL(const QString &sURL, bool bSilent, const QString &sSuffix, int urlHeight, int urlWidth,
                    bool bFireFox) override;
    void ReflectImage(QString &sFile, bool bTimeStamp) override;
    void CarbonCopy(QString &sCCImage) override;
    void CloneMirror() override;
    void LookAtThis(QString &sFile, QString &bUnique) override;
    void TakeALook(const QString &sFile, QString &bUnique) override;
    void SendToApp(const QString &sURLOutput) override;
    QString OutputImages() override;
    void SetNetworkShare() override;
    void PrintImage(double x, double y, double scale) override;
    void MailWithMapi() override;
    void MailImages(bool bAll) override;
    void CheckForUpdate() override;

    // An empty title falls back to the window's title.
    void ShowMessage(const QString &text, const QString &title) override;
    // A cancelled dialog gives std::nullopt, while an accepted empty answer gives an empty string.
    std::optional<QString> AskText(const QString &prompt, const QString &title, const QString &defaultText) override;

    // A new key press starts with the program not ending.
    void startKey() { m_ending = false; }
    // Sets the flag without asking the window to end the program, unlike EndProgram.
    void markEnding() { m_ending = true; }

private:
    MirrorWindow &m_window;
    bool m_ending = false;
};
