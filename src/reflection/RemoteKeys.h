#pragma once
#include <QList>
#include <QString>

// The keys a command file may press. Whoever can write into the share writes command files, so
// a key from one reaches only commands whose effect stays inside the window: moving through the
// list, the slideshow and transitions, views and zoom, the mouse modes, the window's place, size,
// opacity and stacking, hiding, listening and closing. Keys that start programs, open documents
// or folders, print, mail, save, delete or copy files, pass pictures out of the window, render
// pages or local files into pictures, or change settings are refused. A key's meaning depends on
// the window's modes, so a key is allowed only when it is safe in every mode.
namespace RemoteKeys {

struct Rule {
    qint16 firstCode;
    qint16 lastCode;
    qint16 need;   // modifier bits (1 Shift, 2 Ctrl, 4 Alt) that must be held
    qint16 forbid; // modifier bits that must not be held
    bool allowed;
    const char *what; // what the key does, as the README's table says it
};

// The rules in the order they are examined; the first that matches decides, and a key that no
// rule names is refused.
const QList<Rule> &rules();

// Why a command file may not press this key; empty when it may. While a panel is open it holds
// what the user is typing, so no key from a command file reaches it.
QString refusal(qint16 code, qint16 shift, bool panelOpen);

// "Ctrl+Alt+U", "F7", "key 200": how the log names a key.
QString keyName(qint16 code, qint16 shift);

} // namespace RemoteKeys
