#include "keys/KeyHandler.h"

#include "app/MirrorState.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyCommands.h"
#include "keys/KeyText.h"
#include "keys/VirtualKeys.h"
#include "keys/KeyModifiers.h"

#include <utility>

using namespace KeyModifiers;

void KeyHandler::handleKeyEvent(const QKeyEvent &event)
{
    typeKey(translateKeyEvent(event));
}

void KeyHandler::typeKey(VirtualKey key)
{
    if (key.code == 0)
        return;
    qint16 code = key.code;
    KeyDown(code, key.shift);
    // The typed character follows the key, as Esc's does; not once the program is ending.
    if (key.code == Vk::Esc && !m_commands.ProgramEnding())
        KeyPress(Vk::Esc);
}

void KeyHandler::pressKey(qint16 keyCode, qint16 shift)
{
    KeyDown(keyCode, shift);
}

bool KeyHandler::InputMode() const
{
    return m_commands.SearchPanelVisible() || m_commands.KeywordPanelVisible() || m_commands.SaveBarVisible();
}

void KeyHandler::OnlineHelp()
{
    m_programs.openHelp(m_state.siteBaseUrl);
}

QString KeyHandler::currentSource() const
{
    return m_state.content.current().source;
}

void KeyHandler::KeyDown(qint16 &KeyCode, qint16 Shift)
{
    m_leftKeywordTyping = false;
    if (m_state.kioskMode) {
        m_commands.EndProgram();
        return;
    }
    if (m_state.textEntryMode && keywordTyping(KeyCode, Shift))
        return;
    if (!InputMode() && KeyCode == Vk::Del)
        m_commands.DeleteCurrentEntry(ctrl(Shift));
    if (InputMode() && panels(KeyCode))
        return;
    if (KeyCode >= Vk::Pad0 && KeyCode <= Vk::Pad9 && !alt(Shift))
        KeyCode = qint16(KeyCode - 48);
    numbersAndMonitors(KeyCode, Shift);
    typedNumberMarks(KeyCode);
    touchDial(KeyCode, Shift);
    autoScroll(KeyCode);
    panKey(KeyCode);
    if (ctrl(Shift) && KeyCode == Vk::letter('F'))
        m_commands.OpenSearchPanel();
    tableCommands(KeyCode, Shift);
    resizeByPixel(KeyCode, Shift);
    if (moveByPixel(KeyCode, Shift) || nextChannel(KeyCode, Shift) || leftAndRight(KeyCode, Shift))
        return;
    if (alt(Shift) && KeyCode == Vk::Home) {
        m_commands.CenterForm();
        return;
    }
    if (ctrl(Shift) && KeyCode == Vk::letter('V')) {
        QString from = alt(Shift) ? QStringLiteral(".") : QString();
        m_commands.PasteURL(from);
    }
    if (KeyCode == Vk::Home) {
        m_state.content.currentIndex = 1;
        m_commands.Back_Click();
    }
    remainingLetters(KeyCode, Shift);
    finalDispatch(KeyCode, Shift);
}

void KeyHandler::KeyPress(qint16 KeyAscii)
{
    if (KeyAscii != Vk::Esc)
        return;
    if (!InputMode())
        m_commands.CloseWindow();
    else if (m_commands.SearchPanelVisible())
        m_commands.CloseSearchPanel();
    else if (m_commands.KeywordPanelVisible())
        m_commands.CloseKeywordPanel();
    else if (m_commands.SaveBarVisible())
        m_commands.CloseSaveBar();
}

bool KeyHandler::keywordTyping(qint16 code, qint16 shift)
{
    if (code == Vk::Enter) {
        m_commands.GetWebContent(m_state.keyword);
        m_state.keyword.clear();
    }
    if (ctrl(shift) && code == Vk::letter('Q')) {
        m_state.textEntryMode = false;
        m_leftKeywordTyping = true;
    }
    const bool letterOrDigit = (code >= Vk::A && code <= Vk::Z) || (code >= Vk::Digit0 && code <= Vk::Digit9);
    if (letterOrDigit && !m_state.typedNumber.startsWith(u'.'))
        m_state.keyword += QChar(code);
    return m_state.typedNumber.isEmpty() && code != Vk::PadDecimal && code != Vk::Period;
}

bool KeyHandler::panels(qint16 code)
{
    if (code == Vk::Enter && m_commands.SearchPanelVisible())
        m_commands.RunSearch();
    if (code == Vk::Enter && m_commands.KeywordPanelVisible()) {
        m_commands.KeywordPanelOK();
        return false;
    }
    return true;
}

void KeyHandler::numbersAndMonitors(qint16 code, qint16 shift)
{
    if (alt(shift) && code >= Vk::Pad0 && code <= Vk::PadMultiply) {
        if (m_commands.GetMonitorCount() >= 2) {
            m_state.monitorNumber = code == Vk::Pad0 ? 99 : qint16(code - Vk::Pad0);
            m_commands.MoveToMonitor(m_state.monitorNumber - 1);
        }
        return;
    }
    if (code >= Vk::Digit0 && code <= Vk::Digit9)
        m_state.typedNumber += QChar(code);
    if (m_state.typedNumber.size() > 2 || code == Vk::Enter)
        submitTypedNumber();
}

void KeyHandler::submitTypedNumber()
{
    // Emptied before the routine runs, so a key that arrives meanwhile starts a new number.
    QString number = std::exchange(m_state.typedNumber, QString());
    if (number.isEmpty())
        m_commands.GetPictureURL(currentSource());
    else if (number.startsWith(u'.'))
        m_commands.AdvanceSlide(number);
    else
        m_commands.GetWebContent(number);
}

void KeyHandler::typedNumberMarks(qint16 code)
{
    if (code == Vk::NumLock)
        m_state.typedNumber.clear();
    if (code == Vk::PadDecimal || code == Vk::Period)
        m_state.typedNumber = QStringLiteral(".");
}

void KeyHandler::touchDial(qint16 code, qint16 shift)
{
    if (code != Vk::F(8) || m_state.isClone)
        return;
    m_commands.ShowTouchDial();
    const auto value = KeyText::numericValue(m_state.keyword);
    if (!ctrl(shift) || !value) {
        m_commands.SetChannelDial(0);
        return;
    }
    // A number too large for a channel is dropped, as the failed conversion was.
    if (const auto channel = KeyText::toInt32(*value))
        m_commands.SetChannelDial(*channel);
}

void KeyHandler::autoScroll(qint16 code)
{
    if (code != Vk::Space && code != Vk::PadMultiply)
        return;
    m_state.autoScroll = !m_state.autoScroll;
    if (m_commands.PictureTop() >= 0)
        m_commands.SetPictureTop(0);
    m_commands.SetTimer1(m_state.autoScroll ? 5 : 1000, m_state.autoScroll);
}

void KeyHandler::panKey(qint16 code)
{
    if (code != Vk::letter('P') && code != Vk::PadDivide && code != Vk::Slash)
        return;
    if (!m_commands.PicPanable())
        return;
    m_state.panMode = true;
    m_state.handMode = false;
    m_state.mouseMode = 3;
    m_commands.ShowSizeAllPointer();
}

void KeyHandler::resizeByPixel(qint16 code, qint16 shift)
{
    if (!shiftKey(shift))
        return;
    int widen = 0, tallen = 0;
    switch (code) {
    case Vk::Left: m_commands.ResizeWindowByPx(-1, 0); widen = -1; break;
    case Vk::Right: m_commands.ResizeWindowByPx(1, 0); widen = 1; break;
    case Vk::Down: m_commands.ResizeWindowByPx(0, -1); tallen = 1; break;
    case Vk::Up: m_commands.ResizeWindowByPx(1, 0); tallen = -1; break;
    default: return;
    }
    // Read after the change: the resize event has fitted the window back meanwhile.
    const QSize now = m_commands.WindowSizePx();
    m_state.fixedWidthPx = now.width() + widen;
    m_state.fixedHeightPx = now.height() + tallen;
    // Fit once more, so the new fixed size shows now rather than at the next picture.
    m_commands.FitWindow();
}

bool KeyHandler::moveByPixel(qint16 code, qint16 shift)
{
    if (!ctrl(shift))
        return false;
    switch (code) {
    case Vk::Up: m_commands.MoveWindowByPx(0, -1); return false;
    case Vk::Down: m_commands.MoveWindowByPx(0, 1); return false;
    case Vk::Right: m_commands.MoveWindowByPx(1, 0); return true;
    case Vk::Left: m_commands.MoveWindowByPx(-1, 0); return true;
    default: return false;
    }
}

bool KeyHandler::nextChannel(qint16 code, qint16 shift)
{
    if (!ctrl(shift) || (code != Vk::PadAdd && code != Vk::PadSubtract))
        return false;
    const auto value = KeyText::numericValue(m_state.keyword);
    if (!value)
        return false;
    m_commands.GetWebContent(KeyText::numberText(*value + (code == Vk::PadAdd ? 1 : -1)));
    return true;
}

bool KeyHandler::leftAndRight(qint16 code, qint16 shift)
{
    if ((code == Vk::Left && !ctrl(shift)) || code == Vk::PadSubtract) {
        m_commands.Back_Click();
        return true;
    }
    if ((code == Vk::Right && !ctrl(shift)) || code == Vk::PadAdd) {
        m_commands.Forward_Click();
        return true;
    }
    return false;
}

void KeyHandler::finalDispatch(qint16 &code, qint16 shift)
{
    if (shift == Vk::AltBit)
        return;
    if (m_state.mouseMode == 2 && code == Vk::PgUp) {
        m_commands.TogglePicSize(0);
        return;
    }
    if (m_state.mouseMode == 2 && code == Vk::PgDn) {
        m_commands.ToggleTransparency();
        return;
    }
    if (m_state.handMode) {
        handModeKeys(code, shift);
        return;
    }
    if (m_state.colourLock) {
        if (code == Vk::PgDn)
            m_commands.Forward_Click();
        else if (code == Vk::PgUp)
            m_commands.Back_Click();
    } else if (m_state.slideVertical && code == Vk::PgDn) {
        m_commands.SlideContent(2);
    } else if (m_state.slideVertical && code == Vk::PgUp) {
        m_commands.SlideContent(3);
    } else {
        m_commands.KBPenShortcuts(code, shift);
    }
}

void KeyHandler::handModeKeys(qint16 code, qint16 shift)
{
    if (code == Vk::PgDn) {
        if (m_state.slideVertical)
            m_commands.SlideContent(2);
        else
            m_commands.Forward_Click();
    } else if (code == Vk::PgUp) {
        if (m_state.slideVertical)
            m_commands.SlideContent(3);
        else
            m_commands.Back_Click();
    }
    if (code == Vk::F(5) && !ctrl(shift) && !m_commands.FirstStickerVisible()) {
        if (m_state.mouseMode == 2) {
            m_commands.StartSlideShow();
        } else {
            QString current;
            m_commands.CarbonCopy(current);
        }
    }
    if (code == Vk::letter('X'))
        m_commands.ToggleStickers();
    if (code == Vk::F(5) && m_commands.FirstStickerVisible())
        m_commands.AddSticker();
}
