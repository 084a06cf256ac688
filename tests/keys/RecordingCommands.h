/*
 * Holds a single test object that stands behind every command interface the key handler takes,
 * plus a launcher that writes into the same list. Each command turns its name and arguments into
 * one log line through record(), which formats them with recording::call and its text() overloads.
 * RecordingLauncher holds a reference to that same list, so program starts and commands appear in
 * the order the handler made them. targets() packs the object into a KeyTargets, with the
 * DesktopPrograms passed in by the test and two lambdas for the save strip. A test sets answer
 * fields before typing keys, then compares the log and the state fields.
 */
#pragma once
// A window stand-in for the key handler's tests: one object plays every command group a key
// can reach. Each command it is given is written to one log as a line of text ("showNext",
// "getWebContent(123)"); each question is answered from a field the test sets. The little
// state the tests read afterwards (mouse mode, slide flags, trigger command...) changes as
// the owning subsystem would change it.
#include "keys/KeyHandler.h"
#include "base/VirtualKeys.h"
#include "platform/ProcessLauncher.h"

#include <QStringList>

namespace recording {
// Each argument type gets its own text form. Bools become "true" or "false", and ints and doubles
// go through QString::number, so a double 0.35 logs as "0.35" and 0.0 logs as "0".
inline QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString text(const QString &s) { return s; }
inline QString text(int n) { return QString::number(n); }
inline QString text(double d) { return QString::number(d); }

// Builds one log line from a name and its arguments. Without arguments the name stands alone
// ("showNext"). Otherwise the arguments are joined by commas in parentheses, so
// call("moveWindowBy", -1, 0) gives "moveWindowBy(-1,0)".
template <typename... Args>
QString call(const char *name, const Args &...args)
{
    // The pack expansion calls text() once per argument, in order, and picks the overload by the
    // argument's type.
    const QStringList parts{text(args)...};
    // The test is on the number of arguments, not on their text. A single empty QString still
    // counts as one argument, so paste with an empty clipboard logs "paste()" and not "paste".
    if (parts.isEmpty())
        return QLatin1String(name);
    return QLatin1String(name) + u'(' + parts.join(u',') + u')';
}
} // namespace recording

// Program starts go to the same log: "start(program|argument|...)".
class RecordingLauncher final : public ProcessLauncher {
public:
    // The launcher keeps a reference to the list, so the list's owner must outlive it; the tests
    // create the RecordingCommands first.
    explicit RecordingLauncher(QStringList &log) : m_log(log) {}
    // Logs the program, then each argument, then the style's name, all separated by '|', e.g.
    // "start(mypaint|--new|/pics/a picture.jpg|normal)". It always returns true, so the code under
    // test sees every start succeed.
    bool start(const QString &program, const QStringList &arguments, WindowStyle style) override
    {
        // This table is read by the style's integer value, so its order must follow WindowStyle's
        // order. The tests rely on NormalFocus reading "normal" and MinimizedFocus reading
        // "minimized".
        const char *styles[] = {"hidden", "normal", "minimized", "maximized", "normal-nofocus", "minimized-nofocus"};
        // Separating with '|' keeps an argument that contains spaces visible as one field, e.g.
        // "/opt/My Editor/ed".
        m_log << QStringLiteral("start(%1|%2)").arg(QStringList(QStringList{program} + arguments).join(u'|'),
                                                   QLatin1String(styles[int(style)]));
        return true;
    }

private:
    QStringList &m_log;
};

// Every group the handler needs is this one object, so calls from different groups land in one
// list in the order they were made. A row can then check an order such as "toggleOnTop" before
// "toggleOfflineMode".
class RecordingCommands final : public NavigationCommands,
                                public SlideshowCommands,
                                public ListCommands,
                                public ViewCommands,
                                public BehaviourCommands,
                                public StickerCommands,
                                public WindowCommands,
                                public PanelCommands,
                                public ChannelCommands,
                                public SharingCommands,
                                public OutputCommands,
                                public FlagWindowCommands,
                                public ListenerCommands,
                                public SnapshotCommands {
public:
    // Questions such as the share's trigger command are logged too, so the log is mutable.
    mutable QStringList log;

    // Answers.
    QString source = QStringLiteral("a.jpg");
    // These flags say which panel is open. The close commands clear them, so a second Esc in the
    // same row finds the next panel.
    bool searchPanel = false, keywordPanel = false, saveStrip = false;
    // The keyword panel's OK finds content (the panel closes) or nothing (it stays).
    bool keywordFindsContent = true;
    // Returned by feedMode; the feed rows for Ctrl+R and Alt+F5 set it.
    bool feed = false;
    // Returned by firstStickerVisible. Nothing here changes it; toggleStickers and addSticker only
    // record.
    bool stickerShown = false;
    // Decides whether enterPanMode switches the view into panning.
    bool pannable = false;
    // Returned by monitorCount. The default of 1 is the case in which Alt with a keypad key moves
    // nothing.
    int monitors = 1;
    // Returned by pictureTop; nothing here changes it.
    int top = 0;
    QString clipboard;
    // Every prompt returns this. std::nullopt stands for a cancelled prompt, while the default
    // empty string stands for an accepted empty answer.
    std::optional<QString> answer = QString();
    // Returned by shareTriggerCommand, whatever keyword it is asked with.
    QString shareTrigger = QStringLiteral("notify");

    // State the commands change.
    int mouse = 0;
    // hand and mouse together make the view's mode. The "hand" setup word sets mouse to 1, and
    // enterPanMode sets both as panning would.
    bool hand = false;
    bool panMode = false;
    bool colourLock = false;
    // The slide toggles flip these. toggleBothSlides only ever turns slideH and slideV on.
    bool slideH = false, slideV = false, bothSlides = false;
    QString trigger;
    // Minutes read by refreshMinutes and stored by setRefreshMinutes, so a second Alt+F5 sees the
    // value the first one set.
    int refresh = 0;
    bool autoScroll = false;
    bool listening = false;
    bool offline = false;
    // Set by endProgram and read by programEnding, so once the program is ending the handler can
    // tell.
    bool ending = false;

    // Fourteen slots get this object, and the DesktopPrograms slot gets the test's programs. The
    // save strip comes as two lambdas: one reads saveStrip, the other logs "closeSaveStrip" and
    // clears the flag. The lambdas capture this, so the KeyTargets must not outlive the object.
    KeyTargets targets(DesktopPrograms &programs)
    {
        return KeyTargets{*this, *this, *this, *this, *this, *this, *this, programs, *this, *this, *this, *this,
                          *this, *this, *this,
                          [this] { return saveStrip; },
                          [this] { record("closeSaveStrip"); saveStrip = false; }};
    }

    // record is const so that const questions such as shareTriggerCommand can call it too.
    template <typename... Args>
    void record(const char *name, const Args &...args) const { log << recording::call(name, args...); }

    // NavigationCommands
    QString currentSource() const override { return source; }
    void showPrevious() override { record("showPrevious"); }
    void showNext() override { record("showNext"); }
    void showFirst() override { record("showFirst"); }
    void showLast() override { record("showLast"); }
    void reloadCurrent() override { record("reloadCurrent"); }
    void goToNumber(const QString &typed) override { record("goToNumber", typed); }
    void deleteCurrent(bool deleteFile) override { record("deleteCurrent", deleteFile); }
    void slideOrShowNext() override { record("slideOrShowNext"); }
    void slideOrShowPrevious() override { record("slideOrShowPrevious"); }
    bool slideVertical() const override { return slideV; }
    // Each toggle records first and then flips its flag, so the row's after-state shows the new
    // value.
    void toggleSlideHorizontal() override { record("toggleSlideHorizontal"); slideH = !slideH; }
    void toggleSlideVertical() override { record("toggleSlideVertical"); slideV = !slideV; }
    // Turning on sets both slide flags. Turning off leaves them as they are, so two presses end
    // with bothSlides false but slideH and slideV still true.
    void toggleBothSlides() override
    {
        record("toggleBothSlides");
        bothSlides = !bothSlides;
        if (bothSlides)
            slideH = slideV = true;
    }
    // Returns a reference to the field, so the value the handler sees follows later
    // setTriggerCommand calls.
    const QString &triggerCommand() const override { return trigger; }
    void setTriggerCommand(const QString &command) override { record("setTriggerCommand", command); trigger = command; }

    // SlideshowCommands; "toggle" alone would say little in the shared log.
    void toggle() override { record("toggleSlideshow"); }
    void toggleAutoScroll() override { record("toggleAutoScroll"); autoScroll = !autoScroll; }
    int refreshMinutes() const override { return refresh; }
    // Stores the minutes so that refreshMinutes returns them next time.
    void setRefreshMinutes(int minutes) override { record("setRefreshMinutes", minutes); refresh = minutes; }

    // ListCommands
    void paste(const QString &text) override { record("paste", text); }
    void openSaveStrip() override { record("openSaveStrip"); }
    void copyCurrentToShare() override { record("copyCurrentToShare"); }

    // ViewCommands
    int mouseMode() const override { return mouse; }
    bool handMode() const override { return hand; }
    bool colourLocked() const override { return colourLock; }
    bool picturePannable() const override { return pannable; }
    void fitWindow() override { record("fitWindow"); }
    void centreWindow() override { record("centreWindow"); }
    void zoomStep() override { record("zoomStep"); }
    void togglePictureSize(int view) override { record("togglePictureSize", view); }
    void stepMouseMode(int mode) override { record("stepMouseMode", mode); }
    // Only a picture larger than the window can be panned.
    void enterPanMode() override
    {
        // The call is logged whether or not anything changes. Only a pannable picture switches
        // into pan mode, turns hand mode off and sets mouse mode 3.
        record("enterPanMode");
        if (!pannable)
            return;
        panMode = true;
        hand = false;
        mouse = 3;
    }
    void nudgeFixedSize(int dw, int dh, int keepWider, int keepTaller) override
    {
        // Only records; no size is kept.
        record("nudgeFixedSize", dw, dh, keepWider, keepTaller);
    }
    // Esc among the pen keys ends the program, as the pens do.
    bool penKey(int key, bool firstStickerHidden) override
    {
        // Records the key code and the sticker flag. It returns true only for Vk::Esc, and the
        // rows expect "endProgram" right after "penKey(27,true)".
        record("penKey", key, firstStickerHidden);
        return key == Vk::Esc;
    }
    void toggleColourLock() override { record("toggleColourLock"); }

    // BehaviourCommands
    void toggleTransparency() override { record("toggleTransparency"); }
    void toggleOnTop() override { record("toggleOnTop"); }
    void toggleHide() override { record("toggleHide"); }

    // WindowCommands
    bool programEnding() const override { return ending; }
    // Marks the program as ending, which programEnding then reports.
    void endProgram() override { record("endProgram"); ending = true; }
    void closeWindow() override { record("closeWindow"); }
    void cloneWindow() override { record("cloneWindow"); }
    void about() override { record("about"); }
    int monitorCount() const override { return monitors; }
    void moveToMonitor(int index) override { record("moveToMonitor", index); }
    void moveWindowBy(int dx, int dy) override { record("moveWindowBy", dx, dy); }
    int pictureTop() const override { return top; }
    QString clipboardText() const override { return clipboard; }
    QString shareTriggerCommand(const QString &keyword) const override
    {
        // Logged although it is a question, so a row can see which keyword was asked for; the
        // answer ignores the keyword.
        record("shareTriggerCommand", keyword);
        return shareTrigger;
    }
    bool toggleOfflineMode() override
    {
        // Flips the flag and returns the new state, from which the Alt+O rows' message follows.
        record("toggleOfflineMode");
        offline = !offline;
        return offline;
    }
    void toggleListening() override { record("toggleListening"); listening = !listening; }
    void showMessage(const QString &text, const QString &title) override { record("showMessage", text, title); }
    std::optional<QString> promptText(const QString &prompt, const QString &title,
                                      const QString &defaultText) override
    {
        // All three strings are logged, with an empty default showing as an empty field.
        record("promptText", prompt, title, defaultText);
        return answer;
    }

    // PanelCommands
    bool searchPanelVisible() const override { return searchPanel; }
    void openSearchPanel() override { record("openSearchPanel"); }
    void runSearch() override { record("runSearch"); }
    void closeSearchPanel() override { record("closeSearchPanel"); searchPanel = false; }

    // ChannelCommands
    bool keywordPanelVisible() const override { return keywordPanel; }
    void openKeywordPanel() override { record("openKeywordPanel"); }
    void acceptKeywordPanel() override
    {
        record("acceptKeywordPanel");
        // The panel stays open only when keywordFindsContent is false, as when a keyword finds
        // nothing.
        keywordPanel = !keywordFindsContent;
    }
    void closeKeywordPanel() override { record("closeKeywordPanel"); keywordPanel = false; }
    void togglePrivateKeyword() override { record("togglePrivateKeyword"); }
    bool feedMode() const override { return feed; }
    void getWebContent(const QString &keyword) override { record("getWebContent", keyword); }
    void fileLocalContent(const QString &keyword) override { record("fileLocalContent", keyword); }
    void showTouchDial() override { record("showTouchDial"); }
    // Passed on as a plain int so the int text() overload formats it.
    void setChannelDial(qint32 channel) override { record("setChannelDial", int(channel)); }

    // SnapshotCommands
    bool reflectUrl(const QString &address, bool silent, const QString &suffix, int heightPx, int widthPx,
                    bool useFirefox) override
    {
        // Logs all six arguments in declaration order and always reports success.
        record("reflectUrl", address, silent, suffix, heightPx, widthPx, useFirefox);
        return true;
    }
    bool reflectUrlList(const QString &listFile, bool silent, const QString &suffix, int heightPx, int widthPx,
                        bool useFirefox) override
    {
        record("reflectUrlList", listFile, silent, suffix, heightPx, widthPx, useFirefox);
        return true;
    }

    // SharingCommands
    void reflectImage(const QString &file, bool timeStamp) override { record("reflectImage", file, timeStamp); }
    void carbonCopy(const QString &file) override { record("carbonCopy", file); }
    void lookAtThis(const QString &file, const QString &unique) override { record("lookAtThis", file, unique); }
    void takeALook(const QString &file, const QString &unique) override { record("takeALook", file, unique); }
    void sendToApp(const QString &fileOrList) override { record("sendToApp", fileOrList); }
    // The fixed list path comes back, so the Ctrl+F7 row expects sendToApp with that same path.
    QString outputImages() override { record("outputImages"); return QStringLiteral("/tmp/KorvaCM.tmp"); }
    void setNetworkShare() override { record("setNetworkShare"); }

    // OutputCommands
    void printImage(double x, double y, double scale) override { record("printImage", x, y, scale); }
    void mailPicture() override { record("mailPicture"); }
    void mailImages(bool all) override { record("mailImages", all); }

    // WindowCommands, continued
    void checkForUpdate() override { record("checkForUpdate"); }

    // StickerCommands
    bool firstStickerVisible() const override { return stickerShown; }
    // Only records; stickerShown is left alone.
    void toggleStickers() override { record("toggleStickers"); }
    void addSticker() override { record("addSticker"); }

    // FlagWindowCommands
    void showFlagWindow() override { record("showFlagWindow"); }
};
