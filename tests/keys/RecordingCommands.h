#pragma once
// A window stand-in for the key handler's tests: every routine a key starts is written to
// one log as a line of text ("Back_Click", "GetWebContent(123)"), and every question is
// answered from a field the test sets.
#include "keys/KeyCommands.h"
#include "platform/ProcessLauncher.h"

#include <QStringList>

namespace recording {
inline QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString text(const QString &s) { return s; }
inline QString text(int n) { return QString::number(n); }
inline QString text(double d) { return QString::number(d); }

template <typename... Args>
QString call(const char *name, const Args &...args)
{
    const QStringList parts{text(args)...};
    if (parts.isEmpty())
        return QLatin1String(name);
    return QLatin1String(name) + u'(' + parts.join(u',') + u')';
}
} // namespace recording

// Program starts go to the same log: "start(program|argument|...)".
class RecordingLauncher final : public ProcessLauncher {
public:
    explicit RecordingLauncher(QStringList &log) : m_log(log) {}
    bool start(const QString &program, const QStringList &arguments, WindowStyle style) override
    {
        const char *styles[] = {"hidden", "normal", "minimized", "maximized", "normal-nofocus", "minimized-nofocus"};
        m_log << QStringLiteral("start(%1|%2)").arg(QStringList(QStringList{program} + arguments).join(u'|'),
                                                   QLatin1String(styles[int(style)]));
        return true;
    }

private:
    QStringList &m_log;
};

class RecordingCommands final : public KeyCommands {
public:
    QStringList log;

    bool searchPanel = false, keywordPanel = false, saveBar = false;
    int monitors = 1;
    bool panable = false;
    bool stickerShown = false;
    int pictureTop = 0;
    QSize windowSize{400, 300};
    QString clipboard;
    bool ending = false;
    std::optional<QString> answer = QString();
    QString triggerFromIni = QStringLiteral("notify");

    template <typename... Args>
    void record(const char *name, const Args &...args) { log << recording::call(name, args...); }

    bool SearchPanelVisible() const override { return searchPanel; }
    bool KeywordPanelVisible() const override { return keywordPanel; }
    bool SaveBarVisible() const override { return saveBar; }
    int GetMonitorCount() const override { return monitors; }
    bool PicPanable() const override { return panable; }
    bool FirstStickerVisible() const override { return stickerShown; }
    int PictureTop() const override { return pictureTop; }
    QSize WindowSizePx() const override { return windowSize; }
    QString ClipboardText() const override { return clipboard; }
    bool ProgramEnding() const override { return ending; }

    void EndProgram() override { record("EndProgram"); ending = true; }
    void CloseWindow() override { record("CloseWindow"); }

    void Back_Click() override { record("Back_Click"); }
    void Forward_Click() override { record("Forward_Click"); }
    void AdvanceSlide(QString &ChannelNo) override { record("AdvanceSlide", ChannelNo); ChannelNo.clear(); }
    void DeleteCurrentEntry(bool bDeleteFile) override { record("DeleteCurrentEntry", bDeleteFile); }
    void GetPictureURL(const QString &source) override { record("GetPictureURL", source); }
    void PasteURL(QString &t) override { record("PasteURL", t); }
    void SaveContentList() override { record("SaveContentList"); }
    void ContentCopy() override { record("ContentCopy"); }
    QString GetTriggerCommand(const QString &keyword) override { record("GetTriggerCommand", keyword); return triggerFromIni; }

    void StartSlideShow() override { record("StartSlideShow"); }
    void SlideContent(qint16 d) override { record("SlideContent", int(d)); }
    void SetTimer1(int ms, bool on) override { record("SetTimer1", ms, on); }
    void SetListenTimer(bool on) override { record("SetListenTimer", on); }

    void FitWindow() override { record("FitWindow"); }
    void RelativeResize() override { record("RelativeResize"); }
    void TogglePicSize(qint16 m) override { record("TogglePicSize", int(m)); }
    void ToggleMode(qint16 m) override { record("ToggleMode", int(m)); }
    void ToggleTransparency() override { record("ToggleTransparency"); }
    void ToggleOnTop() override { record("ToggleOnTop"); }
    void ToggleHide() override { record("ToggleHide"); }
    void CenterForm() override { record("CenterForm"); }
    void MoveToMonitor(int i) override { record("MoveToMonitor", i); }
    void ResizeWindowByPx(int dw, int dh) override { record("ResizeWindowByPx", dw, dh); }
    void MoveWindowByPx(int dx, int dy) override { record("MoveWindowByPx", dx, dy); }
    void SetPictureTop(int top) override { record("SetPictureTop", top); }
    void ShowSizeAllPointer() override { record("ShowSizeAllPointer"); }

    // Esc among the pen keys ends the program, as the pen routine does.
    void KBPenShortcuts(qint16 &key, qint16 shift) override
    {
        record("KBPenShortcuts", int(key), int(shift));
        if (key == 27)
            ending = true;
    }
    void ToggleColorLock() override { record("ToggleColorLock"); }
    void ToggleStickers() override { record("ToggleStickers"); }
    void AddSticker() override { record("AddSticker"); }

    void OpenSearchPanel() override { record("OpenSearchPanel"); }
    void OpenKeywordPanel() override { record("OpenKeywordPanel"); }
    void RunSearch() override { record("RunSearch"); }
    void KeywordPanelOK() override { record("KeywordPanelOK"); }
    void CloseSearchPanel() override { record("CloseSearchPanel"); searchPanel = false; }
    void CloseKeywordPanel() override { record("CloseKeywordPanel"); keywordPanel = false; }
    void CloseSaveBar() override { record("CloseSaveBar"); saveBar = false; }
    void TogglePrivateKeyword() override { record("TogglePrivateKeyword"); }

    void GetWebContent(const QString &keyword) override { record("GetWebContent", keyword); }
    void FileLocalContent(const QString &keyword, QString &file) override { record("FileLocalContent", keyword, file); }

    void ShowTouchDial() override { record("ShowTouchDial"); }
    void SetChannelDial(qint32 n) override { record("SetChannelDial", int(n)); }
    void ShowFlagWindow() override { record("ShowFlagWindow"); }
    void About() override { record("About"); }

    void ProcessMirrorCommand(const QString &verb) override { record("ProcessMirrorCommand", verb); }
    void ReflectURL(const QString &sURL, bool bSilent, const QString &sSuffix, int urlHeight, int urlWidth,
                    bool bFireFox) override
    {
        record("ReflectURL", sURL, bSilent, sSuffix, urlHeight, urlWidth, bFireFox);
    }
    void ReflectImage(QString &sFile, bool bTimeStamp) override { record("ReflectImage", sFile, bTimeStamp); }
    void CarbonCopy(QString &sCCImage) override { record("CarbonCopy", sCCImage); }
    void CloneMirror() override { record("CloneMirror"); }
    void LookAtThis(QString &sFile, QString &bUnique) override
    {
        record("LookAtThis", sFile, bUnique);
        if (!bUnique.isEmpty())
            bUnique.prepend(u'/');
    }
    void TakeALook(const QString &sFile, QString &bUnique) override { record("TakeALook", sFile, bUnique); }
    void SendToApp(const QString &s) override { record("SendToApp", s); }
    QString OutputImages() override { record("OutputImages"); return QStringLiteral("/tmp/KorvaCM.tmp"); }
    void SetNetworkShare() override { record("SetNetworkShare"); }
    void PrintImage(double x, double y, double scale) override { record("PrintImage", x, y, scale); }
    void MailWithMapi() override { record("MailWithMapi"); }
    void MailImages(bool bAll) override { record("MailImages", bAll); }
    void CheckForUpdate() override { record("CheckForUpdate"); }

    void ShowMessage(const QString &t, const QString &title) override { record("ShowMessage", t, title); }
    std::optional<QString> AskText(const QString &prompt, const QString &title, const QString &def) override
    {
        record("AskText", prompt, title, def);
        return answer;
    }
};
