#pragma once
#include "channels/Channels.h"
#include "content/ListSources.h"
#include "content/Navigator.h"
#include "content/Slideshow.h"
#include "keys/KeyTranslation.h"
#include "keys/WindowCommands.h"
#include "output/Output.h"
#include "panels/SearchPanel.h"
#include "reflection/CommandListener.h"
#include "reflection/Sharing.h"
#include "region/FlagWindow.h"
#include "snapshot/PageSnapshots.h"
#include "window/Annotations.h"
#include "window/DisplaySurface.h"
#include "window/WindowBehaviours.h"

#include <QString>

#include <functional>

class DesktopPrograms;

// Everything a key can reach: each command group is implemented by the subsystem that owns
// the work, so a key's row leads straight to it.
struct KeyTargets {
    NavigationCommands &navigation;
    SlideshowCommands &slideshow;
    ListCommands &lists;
    ViewCommands &view;
    BehaviourCommands &behaviours;
    StickerCommands &stickers;
    WindowCommands &window;
    DesktopPrograms &programs;
    PanelCommands &panels;
    ChannelCommands &channels;
    SharingCommands &sharing;
    OutputCommands &output;
    FlagWindowCommands &flagWindow;
    SnapshotCommands &snapshots;
    ListenerCommands &listener;
    // The save strip takes typed keys while it is open.
    std::function<bool()> saveStripOpen;
    std::function<void()> closeSaveStrip;
};

class QKeyEvent;
struct StartupFacts;

// The window's key handler: decides what each key means and which routines it starts.
// keyDown examines a key in a fixed order of stages; unless a stage stops it, the key goes
// on, so one key may start several commands (Alt+O flips the top-most state and offline
// mode). keyPress acts on Esc only. The handler changes the window state the keys own
// (typed numbers, keyword typing) itself and leaves every other change to the
// subsystems, each reached in one step through its command group.
class KeyHandler {
public:
    KeyHandler(const StartupFacts &facts, KeyTargets targets);

    // A real key from the window: translated, then keyDown, then keyPress for Esc.
    void handleKeyEvent(const QKeyEvent &event);
    void typeKey(VirtualKey key);
    // A key pressed by a command file: keyDown alone, as the code and shift state say.
    void pressKey(qint16 keyCode, qint16 shift);

    // Answers the code as the handler leaves it: a keypad digit comes back as its digit key.
    qint16 keyDown(qint16 code, qint16 shift);
    void keyPress(qint16 character);

    // A panel or the save strip is open and takes the typed keys.
    bool inputMode() const;
    void openOnlineHelp();

    const QString &keyword() const { return m_keyword; }
    // The keyword service asked for a keyword (from any road): it is the keys' keyword now,
    // so the next channel and the refresh keys start from it.
    void noteKeyword(const QString &keyword) { m_keyword = keyword; }
    // Start-up has read the command line: the keys start from its keyword address template
    // and browser choice (the handler exists before start-up runs).
    void takeStartOptions();
    const QString &typedNumber() const { return m_typedNumber; }
    bool keywordTyping() const { return m_keywordTyping; }
    bool useFirefox() const { return m_useFirefox; }
    const QString &keywordUrl() const { return m_keywordUrl; }

private:
    // Each answers true when the key stops there.
    bool typeKeyword(qint16 code, qint16 shift);
    bool panels(qint16 code);
    void numbersAndMonitors(qint16 code, qint16 shift);
    void typedNumberMarks(qint16 code);
    void touchDial(qint16 code, qint16 shift);
    void autoScroll(qint16 code);
    void panKey(qint16 code);
    void tableCommands(qint16 code, qint16 shift);
    void slideAndProgramKeys(qint16 code, qint16 shift);
    void letterCommands(qint16 code, qint16 shift);
    void copyAndModeKeys(qint16 code, qint16 shift);
    void resizeByPixel(qint16 code, qint16 shift);
    bool moveByPixel(qint16 code, qint16 shift);
    bool nextChannel(qint16 code, qint16 shift);
    bool leftAndRight(qint16 code, qint16 shift);
    void remainingLetters(qint16 code, qint16 shift);
    qint16 finalDispatch(qint16 code, qint16 shift);
    void handModeKeys(qint16 code, qint16 shift);

    void submitTypedNumber();
    void askKeywordUrl();
    void askLocalContentKeyword();
    QString currentSource() const;
    bool searchPanelVisible() const;
    bool keywordPanelVisible() const;
    bool firstStickerVisible() const;
    bool feedMode() const;
    void getWebContent(const QString &keyword);
    // The pen keys; Esc among them ends the program.
    void penKey(qint16 code);

    const StartupFacts &m_facts;
    KeyTargets m_to;
    QString m_keyword;
    QString m_keywordUrl;
    QString m_typedNumber;
    bool m_keywordTyping = false;
    bool m_useFirefox = false;
    bool m_leftKeywordTyping = false; // this very Ctrl+Q has just left keyword typing
};
