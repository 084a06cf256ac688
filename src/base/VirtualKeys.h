#pragma once
#include <QtGlobal>

// The key codes the key map, the command files and the touch dial speak: the virtual-key
// codes of the desktop the program came from, and its bits for the modifier keys.
namespace Vk {
constexpr qint16 Clear = 12;
constexpr qint16 Enter = 13;
constexpr qint16 Esc = 27;
constexpr qint16 Space = 32;
constexpr qint16 PgUp = 33;
constexpr qint16 PgDn = 34;
constexpr qint16 End = 35;
constexpr qint16 Home = 36;
constexpr qint16 Left = 37;
constexpr qint16 Up = 38;
constexpr qint16 Right = 39;
constexpr qint16 Down = 40;
constexpr qint16 Insert = 45;
constexpr qint16 Del = 46;
constexpr qint16 Digit0 = 48; // to 57
constexpr qint16 Digit9 = 57;
constexpr qint16 A = 65; // to 90, always the upper-case letter
constexpr qint16 Z = 90;
constexpr qint16 Pad0 = 96; // keypad digits to 105
constexpr qint16 Pad9 = 105;
constexpr qint16 PadMultiply = 106;
constexpr qint16 PadAdd = 107;
constexpr qint16 PadSubtract = 109;
constexpr qint16 PadDecimal = 110;
constexpr qint16 PadDivide = 111;
constexpr qint16 F1 = 112; // to F12 = 123
constexpr qint16 F12 = 123;
constexpr qint16 NumLock = 144;
constexpr qint16 Period = 190;
constexpr qint16 Slash = 191;

constexpr qint16 letter(char c) { return qint16(c); }
constexpr qint16 functionKey(int n) { return qint16(F1 + n - 1); }

// Bits of the shift state.
constexpr qint16 ShiftBit = 1;
constexpr qint16 CtrlBit = 2;
constexpr qint16 AltBit = 4;
} // namespace Vk
