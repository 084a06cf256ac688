// The function-key and letter commands of the key table, examined in the table's order.
#include "config/StartupFacts.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyHandler.h"
#include "keys/KeyModifiers.h"
#include "base/VirtualKeys.h"

using namespace KeyModifiers;

namespace {
// Every letter test below goes through this helper, so letter codes come only from Vk::letter.
constexpr qint16 key(char c) { return Vk::letter(c); }
} // namespace

// The three groups run in this order. Each test inside them is independent, so one key can fire
// several commands: Ctrl+E fails letterCommands' shift == 0 test, then fires mailImages(true) in
// copyAndModeKeys.
void KeyHandler::tableCommands(qint16 code, qint16 shift)
{
    slideAndProgramKeys(code, shift);
    letterCommands(code, shift);
    copyAndModeKeys(code, shift);
}

void KeyHandler::slideAndProgramKeys(qint16 code, qint16 shift)
{
    // Only Ctrl and Alt are read, so Shift+F7 acts as F7.
    const bool c = ctrl(shift), a = alt(shift);
    if (code == Vk::functionKey(6) && !c)
        m_to.navigation.toggleSlideHorizontal();
    if (code == Vk::functionKey(7) && c)
        m_to.sharing.sendToApp(m_to.sharing.outputImages());
    if (code == Vk::functionKey(7) && !c)
        m_to.sharing.sendToApp(currentSource());
    if (code == Vk::functionKey(4) && c)
        m_to.navigation.toggleBothSlides();
    if (code == Vk::functionKey(4) && !c)
        m_to.programs.startPainter(currentSource());
    // With an empty editorPath, F9 does nothing whatever the modifiers.
    if (code == Vk::functionKey(9) && !m_facts.editorPath.isEmpty())
        m_to.programs.startEditor(m_facts.editorPath, currentSource());
    if (code == key('Z'))
        m_to.view.zoomStep();
    // Only the Ctrl/Alt pair picks the action: Ctrl alone opens the save strip, Alt alone and
    // Ctrl+Alt toggle horizontal and vertical sliding, and neither (Shift allowed) toggles the
    // slideshow.
    if (code == key('S')) {
        if (c && !a)
            m_to.lists.openSaveStrip();
        else if (a && !c)
            m_to.navigation.toggleSlideHorizontal();
        else if (a && c)
            m_to.navigation.toggleSlideVertical();
        else
            m_to.slideshow.toggle();
    }
    // Only Ctrl+F6 reaches this; plain F6 was handled first, so the two F6 tests never both fire.
    if (code == Vk::functionKey(6) && c)
        m_to.navigation.toggleSlideVertical();
}

void KeyHandler::letterCommands(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == key('P') && c && a)
        m_to.channels.togglePrivateKeyword();
    // Ctrl+P prints at the origin at scale 0.35; P without Ctrl does nothing in this group.
    if (code == key('P') && c && !a)
        m_to.output.printImage(0, 0, 0.35);
    // Ctrl+T clears a set trigger command; an empty one is filled with what shareTriggerCommand
    // returns for an empty argument.
    if (code == key('T') && c) {
        if (!m_to.navigation.triggerCommand().isEmpty())
            m_to.navigation.setTriggerCommand(QString());
        else
            m_to.navigation.setTriggerCommand(m_to.navigation.shareTriggerCommand(QString()));
    }
    if (code == key('T') && !c)
        m_to.behaviours.toggleTransparency();
    // Ctrl+Alt+L passes the computer name, Ctrl+L an empty one; Alt+L takes a look, and L without
    // either toggles the colour lock.
    if (code == key('L')) {
        if (c && a) {
            m_to.sharing.lookAtThis(currentSource(), m_facts.computerName);
        } else if (c) {
            m_to.sharing.lookAtThis(currentSource(), QString());
        } else if (a) {
            m_to.sharing.takeALook(currentSource(), QString());
        } else {
            m_to.view.toggleColourLock();
        }
    }
    // shift == 0 means no modifier at all, Shift included, so Shift+E mails nothing here.
    if (code == key('E') && shift == 0)
        m_to.output.mailPicture();
    if (code == key('E') && a)
        m_to.programs.showInFileManager(currentSource());
    // The three U tests do not exclude each other: Ctrl+Alt+U both asks for the keyword URL and
    // reflects the clipboard text.
    if (code == key('U') && !c && !a)
        m_to.window.checkForUpdate();
    if (code == key('U') && a)
        askKeywordUrl();
    if (code == key('U') && c)
        m_to.snapshots.reflectUrl(m_to.window.clipboardText(), false, QString(), 0, 0, m_useFirefox);
    if (code == Vk::functionKey(11) && c) {
        // The flag lives on in the handler and is the last argument of every later Ctrl+U; the
        // message shows the new state, for example "Firefox :True".
        m_useFirefox = !m_useFirefox;
        m_to.window.showMessage(QLatin1String("Firefox :") + QLatin1String(m_useFirefox ? "True" : "False"),
                               QString());
    }
    if (code == Vk::functionKey(5) && a) {
        // A refresh time of 0 becomes 60 minutes, and any other value is kept; in feed mode the
        // current keyword is then fetched again.
        if (m_to.slideshow.refreshMinutes() == 0)
            m_to.slideshow.setRefreshMinutes(60);
        if (feedMode())
            getWebContent(m_keyword);
    }
}

void KeyHandler::copyAndModeKeys(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    // Ctrl alone refetches only in feed mode; outside it, Ctrl+R does nothing.
    if (code == key('R')) {
        // An empty file: the routines take the current entry.
        if (c && a)
            m_to.sharing.reflectImage(QString(), true);
        else if (a)
            m_to.sharing.reflectImage(QString(), false);
        else if (!c)
            m_to.sharing.carbonCopy(QString());
        else if (feedMode())
            getWebContent(m_keyword);
    }
    if (code == key('C') && c)
        m_to.lists.copyCurrentToShare();
    if (code == key('C') && !c)
        m_to.window.cloneWindow();
    // O with any modifiers toggles on-top; Alt+O also toggles offline mode in remainingLetters.
    if (code == key('O'))
        m_to.behaviours.toggleOnTop();
    if (code == key('K') && c) {
        m_to.channels.openKeywordPanel();
        // An empty keyword is passed right after the panel opens.
        getWebContent(QString());
    }
    // Keyword typing already left by this very Ctrl+Q is not switched on again.
    if (code == key('Q') && c && !m_leftKeywordTyping) {
        // Both switching on and switching off start with an empty keyword.
        m_keywordTyping = !m_keywordTyping;
        m_keyword.clear();
    }
    if (code == key('F') && a)
        askLocalContentKeyword();
    // Exactly Ctrl: Ctrl+Shift+E and Ctrl+Alt+E do not mail the images.
    if (code == key('E') && shift == Vk::CtrlBit)
        m_to.output.mailImages(true);
}

void KeyHandler::askKeywordUrl()
{
    // The prompt starts with the current URL; a cancelled or empty answer keeps it.
    const auto answer = m_to.window.promptText(QStringLiteral("Enter URL for Korva Keyword"), QStringLiteral("URL Path"),
                                           m_keywordUrl);
    if (answer && !answer->isEmpty())
        m_keywordUrl = *answer;
}

void KeyHandler::askLocalContentKeyword()
{
    auto answer = m_to.window.promptText(QStringLiteral("Enter Keyword to file local content"), QString(), QString());
    if (!answer) // cancelled: nothing is filed
        return;
    // Every space is removed in place before filing, so "my trip" is filed as "mytrip"; tabs stay.
    m_to.channels.fileLocalContent(answer->remove(u' '));
}

void KeyHandler::remainingLetters(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == key('I') && c)
        m_to.flagWindow.showFlagWindow();
    if (code == key('I') && !c)
        m_to.window.about();
    if (code == key('W') && c)
        m_to.listener.toggleListening();
    // F1 opens the help with any modifiers held.
    if (code == Vk::F1)
        openOnlineHelp();
    if (code == Vk::End)
        m_to.navigation.showLast();
    if (code == key('B')) {
        // B always steps the mouse mode and then calls penKey(0).
        m_to.view.stepMouseMode(0);
        penKey(0);
    }
    if (code == key('M'))
        m_to.view.togglePictureSize(0);
    if (code == key('H'))
        m_to.behaviours.toggleHide();
    if (code == key('N') && c)
        m_to.sharing.setNetworkShare();
    if (code == key('O') && a) {
        // The message reports the state that toggleOfflineMode returns, not the one before.
        const bool offline = m_to.channels.toggleOfflineMode();
        m_to.window.showMessage(QLatin1String(offline ? "Offline Mode Enabled" : "Online Mode Enabled"),
                               QString());
    }
}
