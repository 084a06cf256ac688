/*
 * Decides what each key does and calls the subsystem command groups that carry it out. keyDown
 * passes a key through stages in a fixed order: kiosk exit, keyword typing, the open panels, typed
 * numbers and monitors, the dial, scrolling, pan and table keys, pixel moves and resizes, left and
 * right, the remaining letters, and finally the paging, hand-mode and pen keys. A stage that
 * answers true ends the key there; any other stage lets it go on, so one key can start several
 * commands. The typed number, the keyword and the keyword-typing flags are the only state the
 * handler keeps; every other change goes through m_to.
 */
#include "keys/KeyHandler.h"

#include "config/StartupFacts.h"
#include "keys/DesktopPrograms.h"
#include "base/Numbers.h"
#include "base/VirtualKeys.h"
#include "keys/KeyModifiers.h"

#include <utility>

using namespace KeyModifiers;

// The keyword, address template and browser choice are copied from the facts as they stand now;
// takeStartOptions copies the last two again once start-up has filled them.
KeyHandler::KeyHandler(const StartupFacts &facts, KeyTargets targets)
    : m_facts(facts), m_to(std::move(targets)), m_keyword(facts.keyword), m_keywordUrl(facts.keywordUrl),
      m_useFirefox(facts.useFirefox)
{
}

void KeyHandler::takeStartOptions()
{
    m_keywordUrl = m_facts.keywordUrl;
    m_useFirefox = m_facts.useFirefox;
}

void KeyHandler::handleKeyEvent(const QKeyEvent &event)
{
    typeKey(translateKeyEvent(event));
}

void KeyHandler::typeKey(VirtualKey key)
{
    // A code of 0 is a key with no translation: nothing runs for it.
    if (key.code == 0)
        return;
    keyDown(key.code, key.shift);
    // The typed character follows the key, as Esc's does; not once the program is ending.
    if (key.code == Vk::Esc && !m_to.window.programEnding())
        keyPress(Vk::Esc);
}

void KeyHandler::pressKey(qint16 keyCode, qint16 shift)
{
    keyDown(keyCode, shift);
}

bool KeyHandler::inputMode() const
{
    // The save strip's callback has to be set, since it is called on every check.
    return searchPanelVisible() || keywordPanelVisible() || m_to.saveStripOpen();
}

void KeyHandler::openOnlineHelp()
{
    m_to.programs.openHelp(m_facts.siteBaseUrl);
}

QString KeyHandler::currentSource() const
{
    return m_to.navigation.currentSource();
}

bool KeyHandler::searchPanelVisible() const
{
    return m_to.panels.searchPanelVisible();
}

bool KeyHandler::keywordPanelVisible() const
{
    return m_to.channels.keywordPanelVisible();
}

bool KeyHandler::firstStickerVisible() const
{
    return m_to.stickers.firstStickerVisible();
}

bool KeyHandler::feedMode() const
{
    return m_to.channels.feedMode();
}

void KeyHandler::getWebContent(const QString &keyword)
{
    m_to.channels.getWebContent(keyword);
}

void KeyHandler::penKey(qint16 code)
{
    if (m_to.view.penKey(code, !firstStickerVisible()))
        m_to.window.endProgram();
}

qint16 KeyHandler::keyDown(qint16 code, qint16 shift)
{
    // The flag stays set only from a Ctrl+Q until the next key, which clears it here.
    m_leftKeywordTyping = false;
    // In a kiosk, any key at all ends the program before anything else is looked at.
    if (m_facts.kioskMode) {
        m_to.window.endProgram();
        return code;
    }
    // While keyword typing is on, most keys stop here; a pending typed number or a period lets the
    // key go on to the number stages.
    if (m_keywordTyping && typeKeyword(code, shift))
        return code;
    // Del deletes (Ctrl passed along) and the key still goes on to the later stages.
    if (!inputMode() && code == Vk::Del)
        m_to.navigation.deleteCurrent(ctrl(shift));
    // An open panel swallows the key, unless an Enter has just accepted and closed the keyword
    // panel.
    if (inputMode() && panels(code))
        return code;
    // With Alt down the keypad code stays as it is, so numbersAndMonitors can read it as a monitor
    // key.
    if (code >= Vk::Pad0 && code <= Vk::Pad9 && !alt(shift))
        code = qint16(code - 48);
    numbersAndMonitors(code, shift);
    typedNumberMarks(code);
    touchDial(code, shift);
    autoScroll(code);
    panKey(code);
    if (ctrl(shift) && code == Vk::letter('F'))
        m_to.panels.openSearchPanel();
    tableCommands(code, shift);
    resizeByPixel(code, shift);
    // Ctrl+Left and Ctrl+Right stop after moving the window; Ctrl+Up and Ctrl+Down move it and go
    // on.
    if (moveByPixel(code, shift) || nextChannel(code, shift) || leftAndRight(code, shift))
        return code;
    // Alt+Home stops after centring; a plain Home shows the first picture and still goes on.
    if (alt(shift) && code == Vk::Home) {
        m_to.view.centreWindow();
        return code;
    }
    if (ctrl(shift) && code == Vk::letter('V'))
        m_to.lists.paste(alt(shift) ? QStringLiteral(".") : QString());
    if (code == Vk::Home)
        m_to.navigation.showFirst();
    remainingLetters(code, shift);
    return finalDispatch(code, shift);
}

void KeyHandler::keyPress(qint16 character)
{
    if (character != Vk::Esc)
        return;
    // Esc closes the window only when nothing takes typed keys; otherwise it closes the first open
    // one of the search panel, keyword panel and save strip, in that order.
    if (!inputMode())
        m_to.window.closeWindow();
    else if (searchPanelVisible())
        m_to.panels.closeSearchPanel();
    else if (keywordPanelVisible())
        m_to.channels.closeKeywordPanel();
    else if (m_to.saveStripOpen())
        m_to.closeSaveStrip();
}

bool KeyHandler::typeKeyword(qint16 code, qint16 shift)
{
    if (code == Vk::Enter) {
        // Enter fetches the typed keyword and empties it, so the next letters start a new one.
        getWebContent(m_keyword);
        m_keyword.clear();
    }
    if (ctrl(shift) && code == Vk::letter('Q')) {
        m_keywordTyping = false;
        m_leftKeywordTyping = true;
    }
    const bool letterOrDigit = (code >= Vk::A && code <= Vk::Z) || (code >= Vk::Digit0 && code <= Vk::Digit9);
    // Letters and digits are not added while a number starting with "." is being typed, so ".12"
    // goes to the number and not to the keyword.
    if (letterOrDigit && !m_typedNumber.startsWith(u'.'))
        m_keyword += QChar(code);
    // The key goes on only while a number is pending or for a period, so that key can start one.
    return m_typedNumber.isEmpty() && code != Vk::PadDecimal && code != Vk::Period;
}

bool KeyHandler::panels(qint16 code)
{
    // Enter runs the search and the key stops, as any other key in input mode does.
    if (code == Vk::Enter && searchPanelVisible())
        m_to.panels.runSearch();
    if (code == Vk::Enter && keywordPanelVisible()) {
        m_to.channels.acceptKeywordPanel();
        // A keyword that found nothing keeps the panel open with its message: the Enter
        // stops here, since reloading the picture would give the window the picture's size
        // and cut the panel.
        return keywordPanelVisible();
    }
    return true;
}

void KeyHandler::numbersAndMonitors(qint16 code, qint16 shift)
{
    if (alt(shift) && code >= Vk::Pad0 && code <= Vk::PadMultiply) {
        if (m_to.behaviours.monitorCount() >= 2) {
            // Keypad 0 stands for monitor 99, which no desktop has: nothing moves.
            const int monitor = code == Vk::Pad0 ? 99 : code - Vk::Pad0;
            // Keypad 1 gives monitor 1, moved to as index 0; the move is only tried with at least
            // two monitors, and an Alt keypad key always stops here.
            m_to.behaviours.moveToMonitor(monitor - 1);
        }
        return;
    }
    if (code >= Vk::Digit0 && code <= Vk::Digit9)
        m_typedNumber += QChar(code);
    // A number is sent at its third character or at Enter: "1","2","3" fetch "123", and Enter with
    // nothing typed reloads the current picture.
    if (m_typedNumber.size() > 2 || code == Vk::Enter)
        submitTypedNumber();
}

void KeyHandler::submitTypedNumber()
{
    // Emptied before the routine runs, so a key that arrives meanwhile starts a new number.
    QString number = std::exchange(m_typedNumber, QString());
    if (number.isEmpty())
        m_to.navigation.reloadCurrent();
    else if (number.startsWith(u'.'))
        m_to.navigation.goToNumber(number);
    else
        getWebContent(number);
}

void KeyHandler::typedNumberMarks(qint16 code)
{
    // NumLock drops a pending number; a period starts a new one with ".", replacing any digits
    // typed so far, so "12" then "." leaves ".".
    if (code == Vk::NumLock)
        m_typedNumber.clear();
    if (code == Vk::PadDecimal || code == Vk::Period)
        m_typedNumber = QStringLiteral(".");
}

void KeyHandler::touchDial(qint16 code, qint16 shift)
{
    // F8 does nothing in a clone window.
    if (code != Vk::functionKey(8) || m_facts.isClone)
        return;
    m_to.channels.showTouchDial();
    const auto value = Numbers::numericValue(m_keyword);
    // Plain F8, or a keyword that is not a number, sets the dial to 0.
    if (!ctrl(shift) || !value) {
        m_to.channels.setChannelDial(0);
        return;
    }
    // A number too large for a channel is dropped, as the failed conversion was.
    if (const auto channel = Numbers::toInt32(*value))
        m_to.channels.setChannelDial(*channel);
}

void KeyHandler::autoScroll(qint16 code)
{
    if (code != Vk::Space && code != Vk::PadMultiply)
        return;
    m_to.slideshow.toggleAutoScroll();
}

void KeyHandler::panKey(qint16 code)
{
    if (code != Vk::letter('P') && code != Vk::PadDivide && code != Vk::Slash)
        return;
    m_to.view.enterPanMode();
}

void KeyHandler::resizeByPixel(qint16 code, qint16 shift)
{
    if (!shiftKey(shift))
        return;
    // Shift+Up widens the window like Shift+Right and then keeps it a pixel lower, and
    // Shift+Down keeps it a pixel taller: long-standing behaviour that users rely on.
    switch (code) {
    case Vk::Left: m_to.view.nudgeFixedSize(-1, 0, -1, 0); break;
    case Vk::Right: m_to.view.nudgeFixedSize(1, 0, 1, 0); break;
    case Vk::Down: m_to.view.nudgeFixedSize(0, -1, 0, 1); break;
    case Vk::Up: m_to.view.nudgeFixedSize(1, 0, 0, -1); break;
    default: break;
    }
}

bool KeyHandler::moveByPixel(qint16 code, qint16 shift)
{
    if (!ctrl(shift))
        return false;
    switch (code) {
    case Vk::Up: m_to.behaviours.moveWindowBy(0, -1); return false;
    case Vk::Down: m_to.behaviours.moveWindowBy(0, 1); return false;
    case Vk::Right: m_to.behaviours.moveWindowBy(1, 0); return true;
    case Vk::Left: m_to.behaviours.moveWindowBy(-1, 0); return true;
    default: return false;
    }
}

bool KeyHandler::nextChannel(qint16 code, qint16 shift)
{
    // Ctrl+keypad plus steps from a numeric keyword: "41" fetches "42" and the key stops. A
    // keyword that is not a number lets the key go on, where leftAndRight shows the next or
    // previous picture.
    if (!ctrl(shift) || (code != Vk::PadAdd && code != Vk::PadSubtract))
        return false;
    const auto value = Numbers::numericValue(m_keyword);
    if (!value)
        return false;
    getWebContent(Numbers::numberText(*value + (code == Vk::PadAdd ? 1 : -1)));
    return true;
}

bool KeyHandler::leftAndRight(qint16 code, qint16 shift)
{
    // The keypad minus and plus page even with Ctrl down; the arrows page only without it.
    if ((code == Vk::Left && !ctrl(shift)) || code == Vk::PadSubtract) {
        m_to.navigation.showPrevious();
        return true;
    }
    if ((code == Vk::Right && !ctrl(shift)) || code == Vk::PadAdd) {
        m_to.navigation.showNext();
        return true;
    }
    return false;
}

qint16 KeyHandler::finalDispatch(qint16 code, qint16 shift)
{
    // Alt alone, with no other modifier, ends the key before the paging and pen keys.
    if (shift == Vk::AltBit)
        return code;
    if (m_to.view.mouseMode() == 2 && code == Vk::PgUp) {
        m_to.view.togglePictureSize(0);
        return code;
    }
    if (m_to.view.mouseMode() == 2 && code == Vk::PgDn) {
        m_to.behaviours.toggleTransparency();
        return code;
    }
    // In hand mode the key ends after handModeKeys, so the colour-lock and pen stages never see
    // it.
    if (m_to.view.handMode()) {
        handModeKeys(code, shift);
        return code;
    }
    if (m_to.view.colourLocked()) {
        if (code == Vk::PgDn)
            m_to.navigation.showNext();
        else if (code == Vk::PgUp)
            m_to.navigation.showPrevious();
    } else if (m_to.navigation.slideVertical() && code == Vk::PgDn) {
        m_to.navigation.slideOrShowNext();
    } else if (m_to.navigation.slideVertical() && code == Vk::PgUp) {
        m_to.navigation.slideOrShowPrevious();
    } else {
        penKey(code);
    }
    return code;
}

void KeyHandler::handModeKeys(qint16 code, qint16 shift)
{
    if (code == Vk::PgDn)
        m_to.navigation.slideOrShowNext();
    else if (code == Vk::PgUp)
        m_to.navigation.slideOrShowPrevious();
    if (code == Vk::functionKey(5) && !ctrl(shift) && !firstStickerVisible()) {
        // F5 toggles the slideshow in mouse mode 2 and otherwise carbon-copies the current entry;
        // with the first sticker showing it adds a sticker instead.
        if (m_to.view.mouseMode() == 2)
            m_to.slideshow.toggle();
        else
            m_to.sharing.carbonCopy(QString());
    }
    if (code == Vk::letter('X'))
        m_to.stickers.toggleStickers();
    if (code == Vk::functionKey(5) && firstStickerVisible())
        m_to.stickers.addSticker();
}
