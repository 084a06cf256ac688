#pragma once
#include "keys/KeyTranslation.h"

#include <QString>

class DesktopPrograms;
class KeyCommands;
class QKeyEvent;
struct MirrorState;

// The window's key handler: decides what each key means and which routines it starts.
// KeyDown examines a key in a fixed order of stages; unless a stage stops it, the key goes
// on, so one key may start several commands (Alt+O flips the top-most state and offline
// mode). KeyPress acts on Esc only. The handler changes the window state the keys own
// (typed numbers, keyword typing, switches) itself and leaves every other change to the
// routines of KeyCommands.
class KeyHandler {
public:
    KeyHandler(MirrorState &state, KeyCommands &commands, DesktopPrograms &programs)
        : m_state(state), m_commands(commands), m_programs(programs) {}

    // A real key from the window: translated, then KeyDown, then KeyPress for Esc.
    void handleKeyEvent(const QKeyEvent &event);
    void typeKey(VirtualKey key);
    // A key pressed by a command file: KeyDown alone, as the code and shift state say.
    void pressKey(qint16 keyCode, qint16 shift);

    // KeyCode may change: a keypad digit comes back as its digit key.
    void KeyDown(qint16 &KeyCode, qint16 Shift);
    void KeyPress(qint16 KeyAscii);

    bool InputMode() const;
    bool InputDialogOpen() const { return InputMode(); }
    void OnlineHelp();

private:
    // Each answers true when the key stops there.
    bool keywordTyping(qint16 code, qint16 shift);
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
    void finalDispatch(qint16 &code, qint16 shift);
    void handModeKeys(qint16 code, qint16 shift);

    void submitTypedNumber();
    void toggleListening();
    void askKeywordUrl();
    void askLocalContentKeyword();
    QString currentSource() const;

    MirrorState &m_state;
    KeyCommands &m_commands;
    DesktopPrograms &m_programs;
    bool m_leftKeywordTyping = false; // this very Ctrl+Q has just left keyword typing
};
