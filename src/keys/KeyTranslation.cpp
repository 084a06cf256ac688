/*
 * Turns a Qt key event into the virtual-key code and shift bits that the key map reads. Keys
 * marked with Qt::KeypadModifier go through keypadCode and all other keys through mainCode. Each
 * tries its lookups in a fixed order and returns 0 when none matches, and translateKey then
 * returns an empty VirtualKey. The shift bits come from the Qt modifiers, except that Shift is
 * dropped for a keypad navigation key while the X NumLock bit is set.
 */
#include "keys/KeyTranslation.h"

#include "base/VirtualKeys.h"

#include <QKeyEvent>

namespace {

struct KeyRow {
    int qtKey;
    qint16 code;
};

// Keys that give the same code on the keypad and in the main block.
constexpr KeyRow navigationKeys[] = {
    {Qt::Key_Return, Vk::Enter},  {Qt::Key_Enter, Vk::Enter},     {Qt::Key_Escape, Vk::Esc},
    {Qt::Key_Space, Vk::Space},   {Qt::Key_PageUp, Vk::PgUp},     {Qt::Key_PageDown, Vk::PgDn},
    {Qt::Key_End, Vk::End},       {Qt::Key_Home, Vk::Home},       {Qt::Key_Left, Vk::Left},
    {Qt::Key_Up, Vk::Up},         {Qt::Key_Right, Vk::Right},     {Qt::Key_Down, Vk::Down},
    {Qt::Key_Insert, Vk::Insert}, {Qt::Key_Delete, Vk::Del},      {Qt::Key_Clear, Vk::Clear},
    {Qt::Key_NumLock, Vk::NumLock},
};

constexpr KeyRow keypadSymbols[] = {
    {Qt::Key_Asterisk, Vk::PadMultiply}, {Qt::Key_Plus, Vk::PadAdd},     {Qt::Key_Minus, Vk::PadSubtract},
    {Qt::Key_Slash, Vk::PadDivide},      {Qt::Key_Period, Vk::PadDecimal}, {Qt::Key_Comma, Vk::PadDecimal},
};

constexpr KeyRow mainSymbols[] = {
    {Qt::Key_Period, Vk::Period},
    {Qt::Key_Slash, Vk::Slash},
};

// Linear search in which the first matching row wins; 0 means no row matched.
qint16 lookUp(const KeyRow *begin, const KeyRow *end, int key)
{
    for (const KeyRow *row = begin; row != end; ++row)
        if (row->qtKey == key)
            return row->code;
    return 0;
}

// Deduces the array length so callers pass the table itself.
template <std::size_t N>
qint16 lookUp(const KeyRow (&rows)[N], int key)
{
    return lookUp(rows, rows + N, key);
}

bool isNavigation(qint16 code)
{
    // Counts every code from PgUp to Down, plus Insert, Del and Clear; Enter, Esc, Space and
    // NumLock are not navigation here.
    return (code >= Vk::PgUp && code <= Vk::Down) || code == Vk::Insert || code == Vk::Del || code == Vk::Clear;
}

// X key codes 10 to 19 are the digit row 1 to 9 and 0.
qint16 digitRowKey(quint32 scanCode)
{
    // Scan code 14 gives Digit0 + 5; 19 wraps to Digit0 because the 0 key sits after 9.
    if (scanCode < 10 || scanCode > 19)
        return 0;
    return scanCode == 19 ? Vk::Digit0 : qint16(Vk::Digit0 + int(scanCode) - 9);
}

qint16 keypadCode(int key)
{
    // Keypad 7 gives Pad0 + 7. Symbols are tried before navigation keys, so a keypad "." is
    // PadDecimal and never Period.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16(Vk::Pad0 + (key - Qt::Key_0));
    if (const qint16 code = lookUp(keypadSymbols, key))
        return code;
    return lookUp(navigationKeys, key);
}

qint16 mainCode(int key, quint32 scanCode)
{
    // Qt's codes for A to Z and 0 to 9 are used as they stand; F4 gives F1 + 3.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return qint16(Vk::F1 + (key - Qt::Key_F1));
    if (const qint16 code = lookUp(mainSymbols, key))
        return code;
    if (const qint16 code = lookUp(navigationKeys, key))
        return code;
    // Only after every Qt-code lookup fails does the scan code decide, so Shift+5 arriving as "%"
    // still gives the digit 5.
    return digitRowKey(scanCode);
}

qint16 shiftBits(Qt::KeyboardModifiers modifiers)
{
    qint16 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= Vk::ShiftBit;
    if (modifiers & Qt::ControlModifier)
        bits |= Vk::CtrlBit;
    if (modifiers & Qt::AltModifier)
        bits |= Vk::AltBit;
    return bits;
}

} // namespace

VirtualKey translateKey(const QtKeyInput &input)
{
    const bool keypad = input.modifiers.testFlag(Qt::KeypadModifier);
    VirtualKey result;
    result.code = keypad ? keypadCode(input.key) : mainCode(input.key, input.nativeScanCode);
    // A key without a code returns before the modifiers are read, so the shift state is 0 as well.
    if (result.code == 0)
        return {};
    result.shift = shiftBits(input.modifiers);
    // Under NumLock, Shift turns a keypad digit into its navigation key and is not reported.
    if (keypad && isNavigation(result.code) && (input.nativeModifiers & XNumLockMask))
        result.shift &= ~Vk::ShiftBit;
    return result;
}

VirtualKey translateKeyEvent(const QKeyEvent &event)
{
    // Copies the event's fields in QtKeyInput's field order: key, modifiers, native modifiers,
    // scan code.
    return translateKey({event.key(), event.modifiers(), event.nativeModifiers(), event.nativeScanCode()});
}
