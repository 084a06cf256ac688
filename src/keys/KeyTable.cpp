// The function-key and letter commands of the key table, examined in the table's order.
#include "app/MirrorState.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyCommands.h"
#include "keys/KeyHandler.h"
#include "keys/KeyModifiers.h"
#include "keys/VirtualKeys.h"

using namespace KeyModifiers;

namespace {
constexpr qint16 key(char c) { return Vk::letter(c); }
} // namespace

void KeyHandler::tableCommands(qint16 code, qint16 shift)
{
    slideAndProgramKeys(code, shift);
    letterCommands(code, shift);
    copyAndModeKeys(code, shift);
}

void KeyHandler::slideAndProgramKeys(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == Vk::F(6) && !c)
        m_state.slideHorizontal = !m_state.slideHorizontal;
    if (code == Vk::F(7) && c)
        m_commands.SendToApp(m_commands.OutputImages());
    if (code == Vk::F(7) && !c)
        m_commands.SendToApp(currentSource());
    if (code == Vk::F(4) && c) {
        m_state.bothSlides = !m_state.bothSlides;
        if (m_state.bothSlides)
            m_state.slideHorizontal = m_state.slideVertical = true;
    }
    if (code == Vk::F(4) && !c)
        m_programs.startPainter(currentSource());
    if (code == Vk::F(9) && !m_state.editorPath.isEmpty())
        m_programs.startEditor(m_state.editorPath, currentSource());
    if (code == key('Z'))
        m_commands.RelativeResize();
    if (code == key('S')) {
        if (c && !a)
            m_commands.SaveContentList();
        else if (a && !c)
            m_state.slideHorizontal = !m_state.slideHorizontal;
        else if (a && c)
            m_state.slideVertical = !m_state.slideVertical;
        else
            m_commands.StartSlideShow();
    }
    if (code == Vk::F(6) && c)
        m_state.slideVertical = !m_state.slideVertical;
}

void KeyHandler::letterCommands(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == key('P') && c && a)
        m_commands.TogglePrivateKeyword();
    if (code == key('P') && c && !a)
        m_commands.PrintImage(0, 0, 0.35);
    if (code == key('T') && c) {
        if (!m_state.triggerCommand.isEmpty())
            m_state.triggerCommand.clear();
        else
            m_state.triggerCommand = m_commands.GetTriggerCommand(QString());
    }
    if (code == key('T') && !c)
        m_commands.ToggleTransparency();
    if (code == key('L')) {
        if (c && a) {
            QString unique = m_state.computerName;
            m_commands.LookAtThis(m_state.content.current().source, unique);
        } else if (c) {
            QString unique;
            m_commands.LookAtThis(m_state.content.current().source, unique);
        } else if (a) {
            QString unique;
            m_commands.TakeALook(currentSource(), unique);
        } else {
            m_commands.ToggleColorLock();
        }
    }
    if (code == key('E') && shift == 0)
        m_commands.MailWithMapi();
    if (code == key('E') && a)
        m_programs.showInFileManager(currentSource());
    if (code == key('U') && !c && !a)
        m_commands.CheckForUpdate();
    if (code == key('U') && a)
        askKeywordUrl();
    if (code == key('U') && c)
        m_commands.ReflectURL(m_commands.ClipboardText(), false, QString(), 0, 0, m_state.useFirefox);
    if (code == Vk::F(11) && c) {
        m_state.useFirefox = !m_state.useFirefox;
        m_commands.ShowMessage(QLatin1String("Firefox :") + QLatin1String(m_state.useFirefox ? "True" : "False"),
                               QString());
    }
    if (code == Vk::F(5) && a) {
        if (m_state.refreshMinutes == 0)
            m_state.refreshMinutes = 60;
        if (m_state.feedMode)
            m_commands.GetWebContent(m_state.keyword);
    }
}

void KeyHandler::copyAndModeKeys(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == key('R')) {
        QString current; // empty: the routine takes the current entry
        if (c && a)
            m_commands.ReflectImage(current, true);
        else if (a)
            m_commands.ReflectImage(current, false);
        else if (!c)
            m_commands.CarbonCopy(current);
        else if (m_state.feedMode)
            m_commands.GetWebContent(m_state.keyword);
    }
    if (code == key('C') && c)
        m_commands.ContentCopy();
    if (code == key('C') && !c)
        m_commands.CloneMirror();
    if (code == key('O'))
        m_commands.ToggleOnTop();
    if (code == key('K') && c) {
        m_commands.OpenKeywordPanel();
        m_commands.GetWebContent(QString());
    }
    // Keyword typing already left by this very Ctrl+Q is not switched on again.
    if (code == key('Q') && c && !m_leftKeywordTyping) {
        m_state.textEntryMode = !m_state.textEntryMode;
        m_state.keyword.clear();
    }
    if (code == key('F') && a)
        askLocalContentKeyword();
    if (code == key('E') && shift == Vk::CtrlBit)
        m_commands.MailImages(true);
}

void KeyHandler::askKeywordUrl()
{
    const auto answer = m_commands.AskText(QStringLiteral("Enter URL for Korva Keyword"), QStringLiteral("URL Path"),
                                           m_state.keywordUrl);
    if (answer && !answer->isEmpty())
        m_state.keywordUrl = *answer;
}

void KeyHandler::askLocalContentKeyword()
{
    auto answer = m_commands.AskText(QStringLiteral("Enter Keyword to file local content"), QString(), QString());
    if (!answer) // cancelled: nothing is filed
        return;
    QString file;
    m_commands.FileLocalContent(answer->remove(u' '), file);
}

void KeyHandler::remainingLetters(qint16 code, qint16 shift)
{
    const bool c = ctrl(shift), a = alt(shift);
    if (code == key('I') && c) {
        m_commands.ShowFlagWindow();
        m_state.MirrorTip = true;
        m_state.flagWindowUsed = true;
    }
    if (code == key('I') && !c)
        m_commands.About();
    if (code == key('W') && c)
        toggleListening();
    if (code == Vk::F1)
        OnlineHelp();
    if (code == Vk::End) {
        m_state.content.currentIndex = qint16(m_state.content.lastIndex - 1);
        m_commands.Forward_Click();
    }
    if (code == key('B')) {
        m_commands.ToggleMode(0);
        qint16 none = 0;
        m_commands.KBPenShortcuts(none, 0);
    }
    if (code == key('M'))
        m_commands.TogglePicSize(0);
    if (code == key('H'))
        m_commands.ToggleHide();
    if (code == key('N') && c)
        m_commands.SetNetworkShare();
    if (code == key('O') && a) {
        m_state.offlineMode = !m_state.offlineMode;
        m_commands.ShowMessage(QLatin1String(m_state.offlineMode ? "Offline Mode Enabled" : "Online Mode Enabled"),
                               QString());
    }
}

void KeyHandler::toggleListening()
{
    m_state.listening = !m_state.listening;
    m_commands.SetListenTimer(m_state.listening);
    m_commands.ProcessMirrorCommand(QLatin1String(m_state.listening ? "LISTEN" : "EXIT"));
}
