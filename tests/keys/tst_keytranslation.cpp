// Qt key events to virtual-key codes. The rows are what Qt 6.4 delivers on xcb (seen under
// Xvfb with xdotool): keypad keys carry KeypadModifier, NumLock shows as X state bit 0x10,
// and with NumLock off the keypad digits arrive as the navigation keys.
#include "keys/KeyTranslation.h"
#include "base/VirtualKeys.h"

#include <QKeyEvent>
#include <QTest>

// Checks that translateKey turns a Qt key, its Qt modifiers, the X state bits and the X key code
// into a virtual-key code plus a shift mask. translate_data holds one row per case, and translate
// rebuilds the input from that row's columns and compares both outputs.
// eventAdapterReadsTheNativeFields then sends two of the same cases through translateKeyEvent, to
// show that it takes the X key code and state bits from a QKeyEvent. The modifier flags are
// declared as a metatype so they can serve as a data column.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {
constexpr auto Pad = Qt::KeypadModifier;
// The X NumLock state bit. Rows add 0x1 for Shift, 0x4 for Control and 0x8 for Alt to match the Qt
// modifiers they carry; Ctrl+Alt+v, for example, has NumOn | 0xc.
constexpr quint32 NumOn = XNumLockMask;
} // namespace

class TestKeyTranslation : public QObject {
    Q_OBJECT
private slots:
    void translate_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("native");   // X state bits
        QTest::addColumn<quint32>("scanCode"); // X key code
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");

        // Values are streamed in column order, so a row's arguments must follow the addColumn
        // order above. The shift column reads 1 for Shift, 2 for Control and 4 for Alt, or their
        // sum, as in 6 for Ctrl+Alt.
        auto row = [](const char *name, int key, Qt::KeyboardModifiers mods, quint32 native, quint32 scan, int code, int shift) {
            QTest::newRow(name) << key << mods << native << scan << code << shift;
        };
        // Keypad with NumLock on.
        row("KP8 on", Qt::Key_8, Pad, NumOn, 80, 104, 0);
        // Keypad digits with NumLock on are 96 plus the digit: KP0 is 96, KP8 is 104 and KP9 is
        // 105.
        row("KP0 on", Qt::Key_0, Pad, NumOn, 90, 96, 0);
        row("KP9 on", Qt::Key_9, Pad, NumOn, 81, 105, 0);
        row("KP. on", Qt::Key_Period, Pad, NumOn, 91, 110, 0);
        // The decimal key has X key code 91 whichever character the layout prints there, and both
        // Key_Period and Key_Comma must give 110.
        row("KP, on (decimal comma layouts)", Qt::Key_Comma, Pad, NumOn, 91, 110, 0);
        // Alt keeps the keypad digit's code and is reported as 4; the state is NumOn | 0x8.
        row("Alt+KP1 on", Qt::Key_1, Pad | Qt::AltModifier, NumOn | 0x8, 87, 97, 4);
        // Keypad with NumLock off: the navigation codes.
        row("KP8 off", Qt::Key_Up, Pad, 0, 80, 38, 0);
        // With NumLock off the codes equal those of the main-block keys; KP4 off gives 37, the
        // same as the Left row further down.
        row("KP2 off", Qt::Key_Down, Pad, 0, 88, 40, 0);
        row("KP4 off", Qt::Key_Left, Pad, 0, 83, 37, 0);
        row("KP6 off", Qt::Key_Right, Pad, 0, 85, 39, 0);
        row("KP7 off", Qt::Key_Home, Pad, 0, 79, 36, 0);
        row("KP1 off", Qt::Key_End, Pad, 0, 87, 35, 0);
        row("KP9 off", Qt::Key_PageUp, Pad, 0, 81, 33, 0);
        row("KP3 off", Qt::Key_PageDown, Pad, 0, 89, 34, 0);
        // KP5 with NumLock off arrives as Key_Clear, which has its own code, 12.
        row("KP5 off", Qt::Key_Clear, Pad, 0, 84, 12, 0);
        row("KP0 off", Qt::Key_Insert, Pad, 0, 90, 45, 0);
        row("KP. off", Qt::Key_Delete, Pad, 0, 91, 46, 0);
        // Alt stays in the shift mask on a navigation code, giving the same result as Alt+Home.
        row("Alt+KP7 off is Alt+Home", Qt::Key_Home, Pad | Qt::AltModifier, 0x8, 79, 36, 4);
        // Shift under NumLock gives the navigation key, and Shift is not reported.
        row("Shift+KP8 on", Qt::Key_Up, Pad | Qt::ShiftModifier, NumOn | 0x1, 80, 38, 0);
        // Same Qt key and modifiers as the row above; only the NumLock bit differs, so the
        // translation must read the X state to decide whether Shift is reported (1 here, 0 above).
        row("Shift+KP8 off keeps Shift", Qt::Key_Up, Pad | Qt::ShiftModifier, 0x1, 80, 38, 1);
        // Keypad operators either way.
        row("KP* on", Qt::Key_Asterisk, Pad, NumOn, 63, 106, 0);
        // Operators carry the same code with NumLock on or off.
        row("KP* off", Qt::Key_Asterisk, Pad, 0, 63, 106, 0);
        row("KP+ off", Qt::Key_Plus, Pad, 0, 86, 107, 0);
        row("Ctrl+KP+", Qt::Key_Plus, Pad | Qt::ControlModifier, NumOn | 0x4, 86, 107, 2);
        row("KP- on", Qt::Key_Minus, Pad, NumOn, 82, 109, 0);
        row("KP/ off", Qt::Key_Slash, Pad, 0, 106, 111, 0);
        // Keypad Enter gives 13, the same code as the main Enter row.
        row("KP Enter", Qt::Key_Enter, Pad, NumOn, 104, 13, 0);
        // NumLock itself has a code, 144.
        row("NumLock", Qt::Key_NumLock, Qt::NoModifier, 0, 77, 144, 0);
        // Letters: the upper-case code whatever Shift says.
        row("a", Qt::Key_A, Qt::NoModifier, NumOn, 38, 65, 0);
        // Shift+a still gives 65, with Shift appearing only in the mask.
        row("Shift+a", Qt::Key_A, Qt::ShiftModifier, NumOn | 0x1, 38, 65, 1);
        row("Ctrl+Alt+v", Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, NumOn | 0xc, 55, 86, 6);
        row("z", Qt::Key_Z, Qt::NoModifier, 0, 52, 90, 0);
        // Digits and marks of the main block.
        row("5", Qt::Key_5, Qt::NoModifier, 0, 14, 53, 0);
        // Qt reports the shifted character, yet the code is that of the 5 key (53), found at X key
        // code 14, and Shift is reported as 1.
        row("Shift+5 arrives as %", Qt::Key_Percent, Qt::ShiftModifier, 0x1, 14, 53, 1);
        row("0", Qt::Key_0, Qt::NoModifier, 0, 19, 48, 0);
        // On this layout the 1 key, X key code 10, delivers Key_Ampersand unshifted and must still
        // give 49, the code of the 1 key.
        row("& on the 1 key (AZERTY)", Qt::Key_Ampersand, Qt::NoModifier, 0, 10, 49, 0);
        row(".", Qt::Key_Period, Qt::NoModifier, 0, 60, 190, 0);
        row("/", Qt::Key_Slash, Qt::NoModifier, 0, 61, 191, 0);
        // Function and navigation keys.
        row("F1", Qt::Key_F1, Qt::NoModifier, 0, 67, 112, 0);
        row("Alt+F5", Qt::Key_F5, Qt::AltModifier, 0x8, 71, 116, 4);
        row("F12", Qt::Key_F12, Qt::NoModifier, 0, 96, 123, 0);
        row("Left", Qt::Key_Left, Qt::NoModifier, 0, 113, 37, 0);
        // NumLock on does not change a main-block arrow: Shift is still reported as 1, unlike the
        // keypad Up under NumLock.
        row("Shift+Left", Qt::Key_Left, Qt::ShiftModifier, NumOn | 0x1, 113, 37, 1);
        row("Up", Qt::Key_Up, Qt::NoModifier, 0, 111, 38, 0);
        row("PgUp", Qt::Key_PageUp, Qt::NoModifier, 0, 112, 33, 0);
        row("PgDn", Qt::Key_PageDown, Qt::NoModifier, 0, 117, 34, 0);
        row("Home", Qt::Key_Home, Qt::NoModifier, 0, 110, 36, 0);
        row("End", Qt::Key_End, Qt::NoModifier, 0, 115, 35, 0);
        row("Del", Qt::Key_Delete, Qt::NoModifier, 0, 119, 46, 0);
        row("Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier, 0x4, 119, 46, 2);
        row("Enter", Qt::Key_Return, Qt::NoModifier, 0, 36, 13, 0);
        row("Esc", Qt::Key_Escape, Qt::NoModifier, 0, 9, 27, 0);
        row("Space", Qt::Key_Space, Qt::NoModifier, 0, 65, 32, 0);
        // Keys without a code, and no shift state for them either.
        row("Shift alone", Qt::Key_Shift, Qt::ShiftModifier, 0, 50, 0, 0);
        row("Alt alone", Qt::Key_Alt, Qt::AltModifier, 0, 64, 0, 0);
        row("CapsLock", Qt::Key_CapsLock, Qt::NoModifier, 0, 66, 0, 0);
        row("F13", Qt::Key_F13, Qt::NoModifier, 0, 191, 0, 0);
        // Unlike Shift+5, which keeps the code of its key, Shift+. arriving as Key_Greater on X
        // key code 60 gives neither a code nor a shift.
        row("Shift+. arrives as >", Qt::Key_Greater, Qt::ShiftModifier, 0x1, 60, 0, 0);
        row("unknown", Qt::Key_unknown, Qt::NoModifier, 0, 0, 0, 0);
        // Even with NumLock on, a keypad key that has no code gives nothing.
        row("keypad = has none", Qt::Key_Equal, Pad, NumOn, 125, 0, 0);
    }

    // Builds the input in the order key, modifiers, X state, X key code. It compares code and
    // shift separately, each cast to int to match the int columns, so a failure shows which of the
    // two is wrong.
    void translate()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, native);
        QFETCH(quint32, scanCode);
        QFETCH(int, code);
        QFETCH(int, shift);
        const VirtualKey vk = translateKey({key, modifiers, native, scanCode});
        QCOMPARE(int(vk.code), code);
        QCOMPARE(int(vk.shift), shift);
    }

    // The events carry X key code 80 or 14 and the X state in nativeModifiers. The expected
    // results equal the Shift+KP8 on and Shift+5 rows, so translateKeyEvent must pass these native
    // fields, not only the Qt key, into the same translation.
    void eventAdapterReadsTheNativeFields()
    {
        const QKeyEvent padEight(QEvent::KeyPress, Qt::Key_Up, Qt::KeypadModifier | Qt::ShiftModifier, 80, 0xff97,
                                 XNumLockMask | 0x1, QString());
        QCOMPARE(translateKeyEvent(padEight), (VirtualKey{Vk::Up, 0}));
        const QKeyEvent percent(QEvent::KeyPress, Qt::Key_Percent, Qt::ShiftModifier, 14, 0x25, 0x1, QStringLiteral("%"));
        QCOMPARE(translateKeyEvent(percent), (VirtualKey{53, Vk::ShiftBit}));
    }
};

QTEST_GUILESS_MAIN(TestKeyTranslation)
#include "tst_keytranslation.moc"
