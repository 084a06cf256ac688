#pragma once
#include <QtGlobal>
#include <Qt>

class QKeyEvent;

// A key as the key map sees it: a virtual-key code (0 = a key without one, to be ignored)
// and the shift state (1 Shift, 2 Ctrl, 4 Alt).
struct VirtualKey {
    qint16 code = 0;
    qint16 shift = 0;
    friend bool operator==(const VirtualKey &, const VirtualKey &) = default;
};

// What a Qt key event says about a key, in plain values, so the translation can be
// checked without a display.
struct QtKeyInput {
    int key = 0;                                  // Qt::Key
    Qt::KeyboardModifiers modifiers;              // Qt::KeypadModifier marks keypad keys
    quint32 nativeModifiers = 0;                  // the X state bits of the event
    quint32 nativeScanCode = 0;                   // the X key code
};

// The X state bit that NumLock sets (Mod2).
constexpr quint32 XNumLockMask = 0x10;

// Keys translate the way the program's original desktop reports them. The keypad's
// keysym already says whether NumLock is on (keypad 8 arrives as 8 or as Up), so keypad
// digits give 96-105 and keypad "." 110 with NumLock on, the navigation codes with it off.
// As there, Shift with a keypad key under NumLock gives the navigation key without Shift.
// A key whose Qt code has no virtual key but that sits on the digit row (Shift+5 arrives
// as "%") gives its digit, as the digit row's keys do on that desktop on every layout.
VirtualKey translateKey(const QtKeyInput &input);
VirtualKey translateKeyEvent(const QKeyEvent &event);
