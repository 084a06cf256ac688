/*
 * Holds the ordered table of keys a command file may press, and judges one key against it. refusal
 * first refuses every key while a panel is open, and any shift state with bits beyond Shift, Ctrl
 * and Alt. It then walks rules() and lets the first rule decide whose code range holds the key and
 * whose need and forbid bits fit; a key no rule matches is refused. keyName builds the readable
 * name that each refusal message opens with. allow and refuse only fill in Rule fields, so the
 * table's order alone decides which rule wins.
 */
#include "reflection/RemoteKeys.h"

#include "base/VirtualKeys.h"

namespace RemoteKeys {
namespace {

constexpr qint16 Shift = Vk::ShiftBit;
constexpr qint16 Ctrl = Vk::CtrlBit;
constexpr qint16 Alt = Vk::AltBit;
constexpr qint16 AllBits = Shift | Ctrl | Alt;
constexpr qint16 F(int n) { return Vk::functionKey(n); }
constexpr qint16 K(char c) { return Vk::letter(c); }

// need and forbid default to 0, so such a rule matches the key with any modifiers: allow(Vk::Left,
// ...) covers Left, Shift+Left and Ctrl+Alt+Left.
Rule allow(qint16 first, qint16 last, const char *what, qint16 need = 0, qint16 forbid = 0)
{
    return {first, last, need, forbid, true, what};
}
Rule allow(qint16 code, const char *what, qint16 need = 0, qint16 forbid = 0)
{
    return allow(code, code, what, need, forbid);
}
// A refusing rule always covers a single code.
Rule refuse(qint16 code, const char *what, qint16 need = 0, qint16 forbid = 0)
{
    return {code, code, need, forbid, false, what};
}

} // namespace

const QList<Rule> &rules()
{
    // Built once, on first use. Order matters when a key has several rows. Ctrl+Del is refused,
    // while plain or Alt+Del reaches the allow row below. For F, Alt+F and Ctrl+Alt+F are refused,
    // Ctrl+F is allowed, and plain F matches no row and is refused. For P, Ctrl+Alt+P is allowed,
    // Ctrl+P refused, and plain P allowed. For R, only Ctrl+R without Alt is allowed. For S, only
    // Ctrl+S without Alt is refused. F5 passes with Ctrl, or with Alt alone, and is refused
    // otherwise. Unlisted keys such as F2 or F12 fall through to refusal.
    static const QList<Rule> table{
        // Moving through the list, typed numbers and the window's place and size.
        allow(Vk::Left, "previous picture; with Shift one pixel narrower, with Ctrl one pixel left"),
        allow(Vk::Right, "next picture; with Shift one pixel wider, with Ctrl one pixel right"),
        allow(Vk::Up, "with Shift one pixel shorter, with Ctrl one pixel up; a thicker pen"),
        allow(Vk::Down, "with Shift one pixel taller, with Ctrl one pixel down; a thinner pen"),
        allow(Vk::PgUp, Vk::PgDn, "previous or next picture, view, transparency or pen colour"),
        allow(Vk::Home, "first picture; with Alt the window centred"),
        allow(Vk::End, "last picture"),
        allow(Vk::Enter, "the typed number or keyword; alone it shows the picture again"),
        allow(Vk::Esc, "ends the program in draw mode"),
        allow(Vk::Space, "auto-scroll; a thicker pen"),
        allow(Vk::Digit0, Vk::Digit9, "typed picture and channel numbers"),
        allow(Vk::Pad0, Vk::Pad9, "typed numbers; with Alt the window to that monitor"),
        allow(Vk::PadMultiply, "auto-scroll; with Alt the window to the last monitor"),
        allow(Vk::PadAdd, "next picture; with Ctrl the next channel"),
        allow(Vk::PadSubtract, "previous picture; with Ctrl the previous channel"),
        allow(Vk::PadDecimal, "a picture number follows"),
        allow(Vk::Period, "a picture number follows"),
        allow(Vk::PadDivide, "pan mode"),
        allow(Vk::Slash, "pan mode"),
        allow(Vk::NumLock, "forgets the typed number"),
        refuse(Vk::Del, "deletes the picture's file", Ctrl),
        allow(Vk::Del, "removes the entry from the list (the file stays)"),
        // Views, modes and the window's looks.
        allow(K('B'), "the next mouse mode"),
        refuse(K('C'), "opens a clone window; with Ctrl passes the picture to other windows"),
        refuse(K('E'), "mail, the mail companion or the file manager"),
        refuse(K('F'), "files the list into the share", Alt),
        allow(K('F'), "opens the search panel", Ctrl),
        allow(K('H'), "hides the window to its logo"),
        allow(K('I'), "About; with Ctrl the flag window"),
        allow(K('K'), "opens the keyword panel", Ctrl),
        refuse(K('L'), "publishes the look picture", Ctrl),
        refuse(K('L'), "shows the share's look picture, perhaps in a new process", Alt),
        allow(K('L'), "locks the pen colour"),
        allow(K('M'), "thumbnail, logo and normal views"),
        refuse(K('N'), "asks for the share's folder", Ctrl),
        refuse(K('O'), "files web pictures into the share (offline mode)", Alt),
        allow(K('O'), "stays on top, or no longer"),
        allow(K('P'), "hides the typed keyword", Ctrl | Alt),
        refuse(K('P'), "prints the picture", Ctrl),
        allow(K('P'), "pan mode"),
        allow(K('Q'), "keyword typing", Ctrl),
        allow(K('R'), "asks the feed again", Ctrl, Alt),
        refuse(K('R'), "reflects the picture into the share, or opens it in a new process"),
        refuse(K('S'), "saves the list", Ctrl, Alt),
        allow(K('S'), "slideshow; with Alt slide transitions"),
        refuse(K('T'), "arms the share's trigger program", Ctrl),
        allow(K('T'), "transparency"),
        refuse(K('U'), "the online update, the keyword address, or a snapshot of the clipboard's page"),
        refuse(K('V'), "pastes from the clipboard or the copy file", Ctrl),
        allow(K('W'), "listening on and off", Ctrl),
        allow(K('X'), "shows or hides the stickers"),
        allow(K('Z'), "zooms one step"),
        // Function keys.
        refuse(F(1), "opens the help page in the browser"),
        allow(F(4), "both slide directions", Ctrl),
        refuse(F(4), "opens the picture in the painter"),
        allow(F(5), "a thicker pen, or a new sticker", Ctrl),
        allow(F(5), "asks the feed again", Alt, Shift | Ctrl),
        refuse(F(5), "in the hand modes opens the picture in a new process"),
        allow(F(6), "slide transitions"),
        refuse(F(7), "hands the picture or the list to the share's program"),
        allow(F(8), "the touch dial"),
        refuse(F(9), "opens the picture in the picture editor"),
        allow(F(11), "the snapshot engine for later snapshots", Ctrl),
    };
    return table;
}

QString keyName(qint16 code, qint16 shift)
{
    QString name;
    // The modifiers always come in the order Ctrl, Alt, Shift, so Ctrl and Shift on U give
    // "Ctrl+Shift+U". Any other bit adds the whole state as a number.
    if (shift & Ctrl)
        name += QLatin1String("Ctrl+");
    if (shift & Alt)
        name += QLatin1String("Alt+");
    if (shift & Shift)
        name += QLatin1String("Shift+");
    if (shift & ~AllBits)
        name += QStringLiteral("(shift %1)+").arg(shift);
    QString key;
    switch (code) {
    case Vk::Enter: key = QStringLiteral("Enter"); break;
    case Vk::Esc: key = QStringLiteral("Esc"); break;
    case Vk::Space: key = QStringLiteral("Space"); break;
    case Vk::PgUp: key = QStringLiteral("PgUp"); break;
    case Vk::PgDn: key = QStringLiteral("PgDn"); break;
    case Vk::End: key = QStringLiteral("End"); break;
    case Vk::Home: key = QStringLiteral("Home"); break;
    case Vk::Left: key = QStringLiteral("Left"); break;
    case Vk::Up: key = QStringLiteral("Up"); break;
    case Vk::Right: key = QStringLiteral("Right"); break;
    case Vk::Down: key = QStringLiteral("Down"); break;
    case Vk::Del: key = QStringLiteral("Del"); break;
    case Vk::NumLock: key = QStringLiteral("NumLock"); break;
    case Vk::Period: key = QStringLiteral("."); break;
    case Vk::Slash: key = QStringLiteral("/"); break;
    default:
        // Digit and letter keys are shown as the character of their code.
        if ((code >= Vk::Digit0 && code <= Vk::Digit9) || (code >= Vk::A && code <= Vk::Z))
            key = QChar(code);
        else if (code >= Vk::Pad0 && code <= Vk::Pad9)
            key = QStringLiteral("keypad %1").arg(code - Vk::Pad0);
        else if (code >= Vk::PadMultiply && code <= Vk::PadDivide)
            key = QStringLiteral("keypad %1").arg(QChar("*+,-./"[code - Vk::PadMultiply]));
        else if (code >= Vk::F1 && code <= Vk::F12)
            key = QStringLiteral("F%1").arg(code - Vk::F1 + 1);
        else
            key = QStringLiteral("key %1").arg(code);
    }
    return name + key;
}

QString refusal(qint16 code, qint16 shift, bool panelOpen)
{
    const QString key = keyName(code, shift);
    // Checked before the table, so even an allowed key is refused while a panel is open.
    if (panelOpen)
        return QStringLiteral("%1: a panel is open and takes only the user's keys").arg(key);
    // The key map reads only these bits; a state with others could slip past a rule that asks
    // for one modifier alone.
    if (shift & ~AllBits)
        return QStringLiteral("%1: a shift state with bits other than Shift, Ctrl and Alt").arg(key);
    for (const Rule &rule : rules()) {
        if (code < rule.firstCode || code > rule.lastCode)
            continue;
        // The rule fits when all its need bits are held and none of its forbid bits are.
        if ((shift & rule.need) != rule.need || (shift & rule.forbid) != 0)
            continue;
        if (rule.allowed)
            return {};
        return QStringLiteral("%1 (%2) is not allowed from a command file").arg(key, QLatin1String(rule.what));
    }
    // Reached only when no rule fits, so an unnamed key is refused by default.
    return QStringLiteral("%1 has no command a command file may run").arg(key);
}

} // namespace RemoteKeys
