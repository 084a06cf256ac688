// The key handler: which commands each key starts, in which order, and what it changes,
// with every command group behind one recording stand-in.
#include "RecordingCommands.h"

#include "Fakes.h"
#include "config/StartupFacts.h"
#include "keys/KeyHandler.h"
#include "base/VirtualKeys.h"
#include "keys/DesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One key as a table writes it: "Ctrl+Alt+V", "KP5", "KP*", ".", "F8", "PgDn". "#87,2"
// is a key pressed by a command file (key code 87, shift state 2).
VirtualKey parseKey(QString token)
{
    VirtualKey key;
    // Prefixes can come in any order. Each is stripped only when something follows it, so a bare
    // "Ctrl+" is left as it is and becomes an unknown key.
    const std::pair<const char *, qint16> modifiers[] = {{"Shift+", Vk::ShiftBit}, {"Ctrl+", Vk::CtrlBit}, {"Alt+", Vk::AltBit}};
    // The passes repeat until one strips nothing. For "Ctrl+Shift+Left", the first pass strips
    // "Ctrl+" (Shift+ did not match yet), the second strips "Shift+", and the third finds nothing,
    // leaving "Left" with both bits set.
    for (bool found = true; found;) {
        found = false;
        for (const auto &[name, bit] : modifiers)
            if (token.startsWith(QLatin1String(name)) && token.size() > int(qstrlen(name))) {
                key.shift |= bit;
                token.remove(0, int(qstrlen(name)));
                found = true;
            }
    }
    // Named keys are tried first, so "KP*" and the other keypad signs never reach the KP-number
    // branch, where toInt on "*" would give 0 and so keypad 0.
    static const QMap<QString, qint16> named{
        {"Enter", Vk::Enter}, {"Esc", Vk::Esc},     {"Space", Vk::Space}, {"PgUp", Vk::PgUp},     {"PgDn", Vk::PgDn},
        {"End", Vk::End},     {"Home", Vk::Home},   {"Left", Vk::Left},   {"Up", Vk::Up},         {"Right", Vk::Right},
        {"Down", Vk::Down},   {"Del", Vk::Del},     {".", Vk::Period},    {"/", Vk::Slash},       {"NumLock", Vk::NumLock},
        {"KP*", Vk::PadMultiply}, {"KP+", Vk::PadAdd}, {"KP-", Vk::PadSubtract}, {"KP.", Vk::PadDecimal}, {"KP/", Vk::PadDivide},
    };
    if (named.contains(token))
        key.code = named.value(token);
    else if (token.size() == 1 && token.at(0).isLetterOrNumber())
        key.code = qint16(token.at(0).toUpper().unicode());
    else if (token.startsWith(QLatin1String("KP")))
        key.code = qint16(Vk::Pad0 + token.mid(2).toInt());
    else if (token.startsWith(u'F'))
        key.code = Vk::functionKey(token.mid(1).toInt());
    // An unknown token leaves code 0, which typeKeys reports as an unknown key.
    return key;
}

void typeKeys(KeyHandler &handler, const QStringList &keys)
{
    for (const QString &token : keys) {
        // "#code,shift" goes through pressKey, the way a command file presses a key. With no
        // comma, as in "#39", the shift section is empty and reads as 0.
        if (token.startsWith(u'#')) {
            handler.pressKey(qint16(token.mid(1).section(u',', 0, 0).toInt()), qint16(token.section(u',', 1).toInt()));
            continue;
        }
        const VirtualKey key = parseKey(token);
        // An unknown token fails the row instead of typing key 0.
        QVERIFY2(key.code != 0, qPrintable("unknown key " + token));
        handler.typeKey(key);
    }
}

// The state a row starts from. The handler keeps keyword typing and the typed number to
// itself, so they are reached the way a user reaches them: by keys typed before the row's.
struct Setup {
    // False only for "bare", which leaves out the command groups still to come.
    bool comingGroups = true;
    // keywordTyping, keyword and typed are both what the setup keys type and what the handler must
    // report once they have been typed.
    bool keywordTyping = false;
    QString keyword;
    QString typed;
    // The tokens typed before the row's own keys; the row's log is cleared after them.
    QStringList keys;
};

} // namespace

class TestKeyHandler : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file; // an existing picture, "@file" in the tables

    // "@file" becomes the picture path and "~" becomes a space. Setup words and keys are split on
    // spaces, so "answer=my~local~key" stays one word and only then becomes "my local key".
    QString expand(QString s) const { return s.replace(QLatin1String("@file"), m_file).replace(u'~', u' '); }

    // Setup words: kiosk textEntry search input nothingFound savebar panable sticker hand colourLock
    // vertical feed clone listening offline firefox autoscroll, "bare" for a window without
    // the subsystems still to come, and name=value for monitors mode keyword typed source
    // editor computer trigger answer clipboard refresh keywordUrl. "answer=" without a
    // value is a cancelled prompt.
    void apply(const QString &setup, StartupFacts &facts, RecordingCommands &window, Setup &out) const
    {
        // Each word is a flag or name=value. Empty parts are skipped, so an empty setup applies
        // nothing.
        for (const QString &word : setup.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = word.section(u'=', 0, 0);
            // section(u'=', 1) takes everything after the first '=', so values holding '=' or '%'
            // stay whole. A word without '=' gets an empty value.
            const QString value = expand(word.section(u'=', 1));
            if (name == "kiosk") facts.kioskMode = true;
            else if (name == "textEntry") out.keywordTyping = true;
            else if (name == "search") window.searchPanel = true;
            else if (name == "input") window.keywordPanel = true;
            else if (name == "nothingFound") window.keywordFindsContent = false;
            else if (name == "savebar") window.saveStrip = true;
            else if (name == "panable") window.pannable = true;
            else if (name == "sticker") window.stickerShown = true;
            else if (name == "hand") { window.hand = true; window.mouse = 1; }
            else if (name == "colourLock") window.colourLock = true;
            else if (name == "vertical") window.slideV = true;
            else if (name == "feed") window.feed = true;
            else if (name == "clone") facts.isClone = true;
            else if (name == "listening") window.listening = true;
            else if (name == "offline") window.offline = true;
            else if (name == "firefox") facts.useFirefox = true;
            else if (name == "autoscroll") window.autoScroll = true;
            else if (name == "bare") out.comingGroups = false;
            else if (name == "monitors") window.monitors = value.toInt();
            else if (name == "mode") window.mouse = value.toInt();
            else if (name == "keyword") { facts.keyword = value; out.keyword = value; }
            else if (name == "typed") out.typed = value;
            else if (name == "source") window.source = value;
            else if (name == "editor") facts.editorPath = value;
            else if (name == "computer") facts.computerName = value;
            else if (name == "trigger") window.trigger = value;
            else if (name == "answer") window.answer = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            else if (name == "clipboard") window.clipboard = value;
            else if (name == "refresh") window.refresh = value.toInt();
            else if (name == "keywordUrl") facts.keywordUrl = value;
            else QFAIL(qPrintable("unknown setup word " + word));
        }
        // Ctrl+Q starts keyword typing with an empty keyword; the keyword is typed again.
        if (out.keywordTyping)
            out.keys << QStringLiteral("Ctrl+Q") << out.keyword.split(QString(), Qt::SkipEmptyParts);
        // split with an empty separator and SkipEmptyParts breaks the text into single characters:
        // "CATS" is typed as C, A, T, S, and "." as the Period key.
        out.keys << out.typed.split(QString(), Qt::SkipEmptyParts);
    }

    static QString stateValue(const KeyHandler &h, const RecordingCommands &w, const StartupFacts &f,
                              const QString &name)
    {
        const QMap<QString, QString> values{
            {"keyword", h.keyword()}, {"typed", h.typedNumber()}, {"textEntry", recording::text(h.keywordTyping())},
            {"firefox", recording::text(h.useFirefox())}, {"keywordUrl", h.keywordUrl()},
            {"bothSlides", recording::text(w.bothSlides)}, {"slideH", recording::text(w.slideH)},
            {"slideV", recording::text(w.slideV)}, {"refresh", QString::number(w.refresh)}, {"trigger", w.trigger},
            {"offline", recording::text(w.offline)}, {"listening", recording::text(w.listening)},
            {"autoscroll", recording::text(w.autoScroll)}, {"panMode", recording::text(w.panMode)},
            {"handMode", recording::text(w.hand)}, {"mode", QString::number(w.mouse)},
            {"source", w.source}, {"computer", f.computerName},
        };
        // An unknown name returns "<no such state …>", which no expected value matches, so the
        // comparison fails and shows the name.
        return values.value(name, QStringLiteral("<no such state %1>").arg(name));
    }

private slots:
    // The config and runtime folders point into m_dir, and the bus variable is unset, so
    // file-manager rows expect xdg-open.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/korva")));
        QFile ini(m_dir.filePath(QStringLiteral("config/korva/programs.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The configured painter gives the F4 row its "mypaint|--new" prefix.
        ini.write("[Programs]\nPainter=mypaint --new\n");
        ini.close();
        // The space in the name shows the path staying one '|' field in the expected start lines.
        m_file = m_dir.filePath(QStringLiteral("pics/a picture.jpg"));
        QDir().mkpath(QFileInfo(m_file).path());
        QFile pic(m_file);
        QVERIFY(pic.open(QIODevice::WriteOnly));
        pic.write("jpeg");
    }


    void keys_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("calls");
        // Pairs are split on spaces and "=", and each value goes through expand like the calls.
        QTest::addColumn<QString>("after"); // name=value pairs of the state afterwards

        // One key, several commands.
        QTest::newRow("Alt+O: top-most and offline mode") << "" << "Alt+O"
            << QStringList{"toggleOnTop", "toggleOfflineMode", "showMessage(Offline Mode Enabled,)"} << "offline=true";
        // The "offline" setup starts in offline mode, so the toggle returns false and the message
        // says Online.
        QTest::newRow("Alt+O again: online") << "offline" << "Alt+O"
            << QStringList{"toggleOnTop", "toggleOfflineMode", "showMessage(Online Mode Enabled,)"} << "offline=false";
        QTest::newRow("Shift+Left narrows and steps back") << "" << "Shift+Left"
            << QStringList{"nudgeFixedSize(-1,0,-1,0)", "showPrevious"} << "";
        QTest::newRow("Shift+Right widens and steps on") << "" << "Shift+Right"
            << QStringList{"nudgeFixedSize(1,0,1,0)", "showNext"} << "";
        QTest::newRow("Shift+Down: one pixel taller") << "hand" << "Shift+Down"
            << QStringList{"nudgeFixedSize(0,-1,0,1)"} << "";
        QTest::newRow("Shift+Up: one pixel shorter") << "hand" << "Shift+Up"
            << QStringList{"nudgeFixedSize(1,0,0,-1)"} << "";
        // Without "hand" the view is in draw mode: Space toggles auto-scroll and then also reaches
        // the pens, with 32 as its code.
        QTest::newRow("Space in draw mode: auto-scroll and a wider pen") << "mode=1" << "Space"
            << QStringList{"toggleAutoScroll", "penKey(32,true)"} << "autoscroll=true";
        QTest::newRow("Space stops auto-scroll") << "hand autoscroll" << "Space"
            << QStringList{"toggleAutoScroll"} << "autoscroll=false";
        QTest::newRow("keypad * is Space") << "hand" << "KP*"
            << QStringList{"toggleAutoScroll"} << "autoscroll=true";

        // "panable" without "hand": enterPanMode switches to mode 3 before printing and the pen
        // key.
        QTest::newRow("Ctrl+P on a pannable picture: pan, print, pen") << "panable" << "Ctrl+P"
            << QStringList{"enterPanMode", "printImage(0,0,0.35)", "penKey(80,true)"} << "mode=3";
        QTest::newRow("Del in draw mode reaches the pen keys too") << "" << "Del"
            << QStringList{"deleteCurrent(false)", "penKey(46,true)"} << "";
        QTest::newRow("Home in draw mode reaches the pen keys too") << "" << "Home"
            << QStringList{"showFirst", "penKey(36,true)"} << "";
        QTest::newRow("End in draw mode reaches the pen keys too") << "" << "End"
            << QStringList{"showLast", "penKey(35,true)"} << "";

        // Typed numbers.
        QTest::newRow("1 2 3 fetches channel 123") << "hand" << "1 2 3"
            << QStringList{"getWebContent(123)"} << "typed=";
        // A leading "." turns the digits into an entry number, passed with its dot.
        QTest::newRow(". 1 2 shows entry 12") << "hand" << ". 1 2"
            << QStringList{"goToNumber(.12)"} << "typed=";
        QTest::newRow(". 5 Enter shows entry 5") << "hand" << ". 5 Enter"
            << QStringList{"goToNumber(.5)"} << "typed=";
        QTest::newRow("Enter alone reloads the current entry") << "hand" << "Enter"
            << QStringList{"reloadCurrent"} << "typed=";
        QTest::newRow("keypad digits are digits") << "hand" << "KP4 KP0 KP2"
            << QStringList{"getWebContent(402)"} << "typed=";
        QTest::newRow("keypad . starts a picture number") << "hand" << "KP. KP7 Enter"
            << QStringList{"goToNumber(.7)"} << "typed=";
        QTest::newRow("two digits wait") << "hand" << "4 2" << QStringList{} << "typed=42";
        // NumLock drops ". 1", so only the last three digits count and fetch 234.
        QTest::newRow("NumLock empties the number") << "hand" << ". 1 NumLock 2 3 4"
            << QStringList{"getWebContent(234)"} << "typed=";
        // In draw mode the digit goes to the pens and is still kept as the typed number.
        QTest::newRow("digits reach the pen keys in draw mode") << "" << "7"
            << QStringList{"penKey(55,true)"} << "typed=7";

        // Monitors: the key's number, 1-based, is the monitor.
        QTest::newRow("Alt+keypad 3 on two monitors") << "monitors=2" << "Alt+KP3"
            << QStringList{"moveToMonitor(2)"} << "typed=";
        QTest::newRow("Alt+keypad 0 is monitor 99") << "monitors=3" << "Alt+KP0"
            << QStringList{"moveToMonitor(98)"} << "";
        QTest::newRow("Alt+keypad * is monitor 10 and toggles auto-scroll") << "monitors=2" << "Alt+KP*"
            << QStringList{"moveToMonitor(9)", "toggleAutoScroll"} << "";
        // With one monitor there is nowhere to move, and the digit is not typed either.
        QTest::newRow("Alt+keypad on one monitor does nothing") << "monitors=1" << "Alt+KP3"
            << QStringList{} << "typed=";

        // Keyword typing.
        QTest::newRow("keyword typing upper-cases, swallows the rest") << "textEntry" << "Shift+a b Ctrl+c 1 Space Left F5 Del"
            << QStringList{} << "keyword=ABC1 textEntry=true";
        // Enter fetches the keyword and empties it, and keyword typing stays on.
        QTest::newRow("keyword typing: Enter fetches the keyword") << "textEntry keyword=CATS" << "Enter"
            << QStringList{"getWebContent(CATS)"} << "keyword= textEntry=true";
        QTest::newRow("keyword typing: . lets a picture number through") << "textEntry hand keyword=X" << ". 1 2"
            << QStringList{"goToNumber(.12)"} << "keyword=X typed=";
        QTest::newRow("keyword typing: keypad digits are not typed") << "textEntry" << "KP1"
            << QStringList{} << "keyword= typed=";
        QTest::newRow("keyword typing: Ctrl+Q leaves it") << "textEntry" << "Ctrl+Q"
            << QStringList{} << "textEntry=false";
        // "typed=." types the dot after the setup has entered keyword typing. Ctrl+Q then ends
        // keyword typing but keeps the started number.
        QTest::newRow("keyword typing: Ctrl+Q leaves it during a number too") << "textEntry hand typed=." << "Ctrl+Q"
            << QStringList{} << "textEntry=false typed=.";
        // Entering keyword typing empties the old keyword.
        QTest::newRow("Ctrl+Q enters keyword typing") << "hand keyword=OLD" << "Ctrl+Q"
            << QStringList{} << "textEntry=true keyword=";

        // Panels and Esc.
        QTest::newRow("search panel swallows all but Enter and Esc") << "search" << "A Del Left Space 1 F5 Ctrl+V Alt+O Home"
            << QStringList{} << "typed= offline=false";
        QTest::newRow("search panel: Enter runs the search") << "search" << "Enter" << QStringList{"runSearch"} << "";
        // With the panel's content found, accepting closes it, and the same Enter then goes on as
        // a plain Enter. With nothingFound the panel stays and the Enter ends there.
        QTest::newRow("keyword panel: Enter is OK, then an Enter") << "input hand" << "Enter"
            << QStringList{"acceptKeywordPanel", "reloadCurrent"} << "";
        QTest::newRow("keyword panel: nothing found, the panel stays whole") << "input hand nothingFound" << "Enter"
            << QStringList{"acceptKeywordPanel"} << "";
        QTest::newRow("save bar: Enter does nothing") << "savebar" << "Enter" << QStringList{} << "";
        // Each Esc closes one thing: the search panel, then the keyword panel, then the save bar.
        QTest::newRow("Esc closes the search panel first") << "search input savebar" << "Esc"
            << QStringList{"closeSearchPanel"} << "";
        QTest::newRow("Esc closes the keyword panel next") << "input savebar" << "Esc"
            << QStringList{"closeKeywordPanel"} << "";
        QTest::newRow("Esc closes the save bar last") << "savebar" << "Esc" << QStringList{"closeSaveStrip"} << "";
        QTest::newRow("Esc with no panel closes the window") << "hand" << "Esc" << QStringList{"closeWindow"} << "";
        // penKey returns true for Esc, and that leads to endProgram.
        QTest::newRow("Esc in draw mode ends through the pen keys") << "" << "Esc"
            << QStringList{"penKey(27,true)", "endProgram"} << "";
        QTest::newRow("Esc with the colour lock closes the window") << "colourLock" << "Esc"
            << QStringList{"closeWindow"} << "";

        // Kiosk.
        QTest::newRow("kiosk: any key ends the program") << "kiosk" << "A" << QStringList{"endProgram"} << "";
        QTest::newRow("kiosk: Esc too, without closing") << "kiosk search" << "Esc" << QStringList{"endProgram"} << "";

        // Delete.
        QTest::newRow("Del removes the entry") << "hand" << "Del" << QStringList{"deleteCurrent(false)"} << "";
        QTest::newRow("Ctrl+Del deletes the file too") << "hand" << "Ctrl+Del" << QStringList{"deleteCurrent(true)"} << "";
        QTest::newRow("Del with the save bar open does nothing") << "savebar" << "Del" << QStringList{} << "";

        // Touch dial, pan, search panel.
        QTest::newRow("Ctrl+F8 presets the keyword's channel") << "hand keyword=42" << "Ctrl+F8"
            << QStringList{"showTouchDial", "setChannelDial(42)"} << "";
        QTest::newRow("F8 without Ctrl: channel 0") << "hand keyword=42" << "F8"
            << QStringList{"showTouchDial", "setChannelDial(0)"} << "";
        QTest::newRow("Ctrl+F8 with a word: channel 0") << "hand keyword=cats" << "Ctrl+F8"
            << QStringList{"showTouchDial", "setChannelDial(0)"} << "";
        QTest::newRow("F8 in a clone does nothing") << "hand clone" << "F8" << QStringList{} << "";
        // Pan mode replaces hand mode 2 with mode 3, and the pens still see P.
        QTest::newRow("P pans a picture that can be panned, the pen sees it") << "hand mode=2 panable" << "P"
            << QStringList{"enterPanMode", "penKey(80,true)"} << "mode=3 panMode=true handMode=false";
        QTest::newRow("/ pans, then reaches the pen keys") << "panable" << "/"
            << QStringList{"enterPanMode", "penKey(191,true)"} << "mode=3 panMode=true";
        // A picture that fits: enterPanMode is logged, but mode 1 and pan mode off stay.
        QTest::newRow("P on a picture that fits leaves the mode") << "hand" << "P"
            << QStringList{"enterPanMode"} << "panMode=false mode=1";
        QTest::newRow("Ctrl+F opens the search panel") << "hand" << "Ctrl+F" << QStringList{"openSearchPanel"} << "";
        // "answer=" cancels the prompt, so only the prompt is logged.
        QTest::newRow("Ctrl+Alt+F: search panel and filing prompt") << "hand answer=" << "Ctrl+Alt+F"
            << QStringList{"openSearchPanel", "promptText(Enter Keyword to file local content,,)"} << "";

        // The table's function-key and letter commands.
        QTest::newRow("F6 horizontal slides") << "hand" << "F6"
            << QStringList{"toggleSlideHorizontal"} << "slideH=true slideV=false";
        QTest::newRow("Ctrl+F6 vertical slides") << "hand" << "Ctrl+F6"
            << QStringList{"toggleSlideVertical"} << "slideH=false slideV=true";
        QTest::newRow("Ctrl+F7 sends the list") << "hand" << "Ctrl+F7"
            << QStringList{"outputImages", "sendToApp(/tmp/KorvaCM.tmp)"} << "";
        QTest::newRow("F7 sends the current source") << "hand" << "F7" << QStringList{"sendToApp(a.jpg)"} << "";
        QTest::newRow("Ctrl+F4 both slides on") << "hand" << "Ctrl+F4"
            << QStringList{"toggleBothSlides"} << "bothSlides=true slideH=true slideV=true";
        QTest::newRow("Ctrl+F4 twice leaves the slides on") << "hand" << "Ctrl+F4 Ctrl+F4"
            << QStringList{"toggleBothSlides", "toggleBothSlides"} << "bothSlides=false slideH=true slideV=true";
        // The configured painter gets the existing file and starts normal.
        QTest::newRow("F4 paints an existing file") << "hand source=@file" << "F4"
            << QStringList{"start(mypaint|--new|@file|normal)"} << "";
        QTest::newRow("F4 on a missing file does nothing") << "hand source=/no/such.jpg" << "F4" << QStringList{} << "";
        QTest::newRow("F4 on an address does nothing") << "hand source=http://x.test/a.jpg" << "F4" << QStringList{} << "";
        // After expansion the editor reads "/opt/My Editor/ed" -x. The program's own -x comes
        // before "/OE" and the file.
        QTest::newRow("F9 edits an existing file") << "hand source=@file editor=\"/opt/My~Editor/ed\"~-x" << "F9"
            << QStringList{"start(/opt/My Editor/ed|-x|/OE|@file|minimized)"} << "";
        QTest::newRow("F9 without an editor does nothing") << "hand source=@file" << "F9" << QStringList{} << "";
        QTest::newRow("Z zooms") << "hand" << "Z" << QStringList{"zoomStep"} << "";
        QTest::newRow("Ctrl+S saves the list") << "hand" << "Ctrl+S" << QStringList{"openSaveStrip"} << "";
        QTest::newRow("Alt+S horizontal slides") << "hand" << "Alt+S"
            << QStringList{"toggleSlideHorizontal"} << "slideH=true slideV=false";
        QTest::newRow("Ctrl+Alt+S vertical slides") << "hand" << "Ctrl+Alt+S"
            << QStringList{"toggleSlideVertical"} << "slideH=false slideV=true";
        QTest::newRow("S slideshow") << "hand" << "S" << QStringList{"toggleSlideshow"} << "";
        QTest::newRow("Shift+S slideshow") << "hand" << "Shift+S" << QStringList{"toggleSlideshow"} << "";
        QTest::newRow("Ctrl+Alt+P private keyword") << "hand" << "Ctrl+Alt+P"
            << QStringList{"enterPanMode", "togglePrivateKeyword"} << "";
        QTest::newRow("Ctrl+P prints") << "hand" << "Ctrl+P" << QStringList{"enterPanMode", "printImage(0,0,0.35)"} << "";
        // With no trigger set, the share's trigger is asked for with an empty keyword and then
        // stored.
        QTest::newRow("Ctrl+T arms the trigger") << "hand" << "Ctrl+T"
            << QStringList{"shareTriggerCommand()", "setTriggerCommand(notify)"} << "trigger=notify";
        QTest::newRow("Ctrl+T disarms it") << "hand trigger=run" << "Ctrl+T" << QStringList{"setTriggerCommand()"} << "trigger=";
        QTest::newRow("T transparency") << "hand" << "T" << QStringList{"toggleTransparency"} << "";
        QTest::newRow("Ctrl+Alt+L looks with the computer name") << "hand computer=BOX" << "Ctrl+Alt+L"
            << QStringList{"lookAtThis(a.jpg,BOX)"} << "computer=BOX";
        QTest::newRow("Ctrl+L looks") << "hand" << "Ctrl+L" << QStringList{"lookAtThis(a.jpg,)"} << "";
        QTest::newRow("Alt+L takes a look") << "hand" << "Alt+L" << QStringList{"takeALook(a.jpg,)"} << "";
        QTest::newRow("L colour lock") << "hand" << "L" << QStringList{"toggleColourLock"} << "";
        QTest::newRow("E alone mails") << "hand" << "E" << QStringList{"mailPicture"} << "";
        QTest::newRow("Shift+E does nothing") << "hand" << "Shift+E" << QStringList{} << "";
        QTest::newRow("Alt+E shows the file's folder") << "hand source=@file" << "Alt+E"
            << QStringList{"start(xdg-open|" + QFileInfo(m_file).path() + "|normal)"} << "";
        QTest::newRow("U checks for an update") << "hand" << "U" << QStringList{"checkForUpdate"} << "";
        // The prompt's default is the current address, and an answer replaces it.
        QTest::newRow("Alt+U sets the keyword address") << "hand keywordUrl=old answer=http://k.test/%Korva%" << "Alt+U"
            << QStringList{"promptText(Enter URL for Korva Keyword,URL Path,old)"} << "keywordUrl=http://k.test/%Korva%";
        QTest::newRow("Alt+U cancelled keeps it") << "hand keywordUrl=old answer=" << "Alt+U"
            << QStringList{"promptText(Enter URL for Korva Keyword,URL Path,old)"} << "keywordUrl=old";
        // The "firefox" setup word sets the last reflectUrl argument to true; the clipboard text
        // is the address.
        QTest::newRow("Ctrl+U snapshots the clipboard's address") << "hand firefox clipboard=http://x.test/" << "Ctrl+U"
            << QStringList{"reflectUrl(http://x.test/,false,,0,0,true)"} << "";
        // Even a cancelled prompt goes on to snapshot the clipboard.
        QTest::newRow("Ctrl+Alt+U: prompt, then snapshot") << "hand answer= clipboard=u" << "Ctrl+Alt+U"
            << QStringList{"promptText(Enter URL for Korva Keyword,URL Path,)", "reflectUrl(u,false,,0,0,false)"} << "";
        QTest::newRow("Ctrl+F11 switches the engine") << "hand" << "Ctrl+F11"
            << QStringList{"showMessage(Firefox :True,)"} << "firefox=true";
        // With no interval set, Alt+F5 sets 60 minutes and fetches the feed's keyword. A set
        // interval makes it do nothing.
        QTest::newRow("Alt+F5 refreshes a feed") << "hand feed keyword=NEWS" << "Alt+F5"
            << QStringList{"setRefreshMinutes(60)", "getWebContent(NEWS)"} << "refresh=60";
        QTest::newRow("Alt+F5 keeps a set interval") << "hand refresh=15" << "Alt+F5" << QStringList{} << "refresh=15";
        QTest::newRow("Ctrl+Alt+R reflects with a stamp") << "hand" << "Ctrl+Alt+R" << QStringList{"reflectImage(,true)"} << "";
        QTest::newRow("Alt+R reflects") << "hand" << "Alt+R" << QStringList{"reflectImage(,false)"} << "";
        QTest::newRow("R carbon copy") << "hand" << "R" << QStringList{"carbonCopy()"} << "";
        QTest::newRow("Ctrl+R refreshes a feed") << "hand feed keyword=NEWS" << "Ctrl+R" << QStringList{"getWebContent(NEWS)"} << "";
        QTest::newRow("Ctrl+R without a feed does nothing") << "hand keyword=NEWS" << "Ctrl+R" << QStringList{} << "";
        QTest::newRow("Ctrl+C copies") << "hand" << "Ctrl+C" << QStringList{"copyCurrentToShare"} << "";
        QTest::newRow("C clones") << "hand" << "C" << QStringList{"cloneWindow"} << "";
        QTest::newRow("Ctrl+O top-most") << "hand" << "Ctrl+O" << QStringList{"toggleOnTop"} << "";
        QTest::newRow("Ctrl+K keyword panel") << "hand" << "Ctrl+K" << QStringList{"openKeywordPanel", "getWebContent()"} << "";
        // Spaces are removed from the answer. A space-only answer ("~") files under an empty
        // keyword, while a cancel files nothing.
        QTest::newRow("Alt+F files under a keyword without spaces") << "hand answer=my~local~key" << "Alt+F"
            << QStringList{"promptText(Enter Keyword to file local content,,)", "fileLocalContent(mylocalkey)"} << "";
        QTest::newRow("Alt+F with an empty answer files into the share") << "hand answer=~" << "Alt+F"
            << QStringList{"promptText(Enter Keyword to file local content,,)", "fileLocalContent()"} << "";
        QTest::newRow("Alt+F cancelled files nothing") << "hand answer=" << "Alt+F"
            << QStringList{"promptText(Enter Keyword to file local content,,)"} << "";
        QTest::newRow("Ctrl+E mails through the companion") << "hand" << "Ctrl+E" << QStringList{"mailImages(true)"} << "";
        QTest::newRow("Ctrl+Shift+E does nothing") << "hand" << "Ctrl+Shift+E" << QStringList{} << "";

        // Moves, channels, navigation.
        QTest::newRow("Ctrl+Left moves and stops") << "" << "Ctrl+Left" << QStringList{"moveWindowBy(-1,0)"} << "";
        QTest::newRow("Ctrl+Right moves and stops") << "" << "Ctrl+Right" << QStringList{"moveWindowBy(1,0)"} << "";
        QTest::newRow("Ctrl+Up moves and goes on") << "" << "Ctrl+Up"
            << QStringList{"moveWindowBy(0,-1)", "penKey(38,true)"} << "";
        QTest::newRow("Ctrl+Shift+Left resizes and moves") << "hand" << "Ctrl+Shift+Left"
            << QStringList{"nudgeFixedSize(-1,0,-1,0)", "moveWindowBy(-1,0)"} << "";
        // A numeric keyword steps the channel: 12 gives 13, and " 12" with its leading space gives
        // 11. A word keyword falls back to showNext.
        QTest::newRow("Ctrl+keypad + next channel") << "hand keyword=12" << "Ctrl+KP+" << QStringList{"getWebContent(13)"} << "";
        QTest::newRow("Ctrl+keypad - previous channel") << "hand keyword=~12" << "Ctrl+KP-" << QStringList{"getWebContent(11)"} << "";
        QTest::newRow("Ctrl+keypad + with a word steps on") << "hand keyword=cats" << "Ctrl+KP+" << QStringList{"showNext"} << "";
        QTest::newRow("keypad - steps back") << "" << "KP-" << QStringList{"showPrevious"} << "";
        QTest::newRow("Left steps back") << "" << "Left" << QStringList{"showPrevious"} << "";
        QTest::newRow("Alt+Left steps back") << "" << "Alt+Left" << QStringList{"showPrevious"} << "";
        QTest::newRow("Right steps on") << "" << "Right" << QStringList{"showNext"} << "";
        QTest::newRow("Alt+Home centres") << "" << "Alt+Home" << QStringList{"centreWindow"} << "";
        QTest::newRow("Ctrl+V pastes the clipboard") << "hand" << "Ctrl+V" << QStringList{"paste()"} << "";
        // Ctrl+Alt+V pastes "." instead of the clipboard text.
        QTest::newRow("Ctrl+Alt+V pastes the copy file") << "hand" << "Ctrl+Alt+V" << QStringList{"paste(.)"} << "";
        QTest::newRow("Home: the first entry") << "hand" << "Home" << QStringList{"showFirst"} << "";
        QTest::newRow("End: the last entry") << "hand" << "End" << QStringList{"showLast"} << "";

        // The remaining letters.
        QTest::newRow("Ctrl+I flag window") << "hand" << "Ctrl+I" << QStringList{"showFlagWindow"} << "";
        QTest::newRow("I about") << "hand" << "I" << QStringList{"about"} << "";
        QTest::newRow("Ctrl+W listens") << "hand" << "Ctrl+W" << QStringList{"toggleListening"} << "listening=true";
        // Shift does not stop Ctrl+W from toggling listening.
        QTest::newRow("Ctrl+W stops listening") << "hand listening" << "Ctrl+Shift+W"
            << QStringList{"toggleListening"} << "listening=false";
        // The site set in keys() has a space, so the address is percent-encoded. The browser
        // starts minimized.
        QTest::newRow("F1 online help") << "hand" << "F1"
            << QStringList{"start(/usr/bin/browser|http://127.0.0.1:9/korva%20site/mirror|minimized)"} << "";
        QTest::newRow("B mouse mode, then the pen cursor") << "hand" << "B"
            << QStringList{"stepMouseMode(0)", "penKey(0,true)"} << "";
        QTest::newRow("M thumbnail") << "hand" << "M" << QStringList{"togglePictureSize(0)"} << "";
        QTest::newRow("H hide") << "hand" << "H" << QStringList{"toggleHide"} << "";
        QTest::newRow("Ctrl+N share") << "hand" << "Ctrl+N" << QStringList{"setNetworkShare"} << "";

        // Final dispatch.
        QTest::newRow("Alt alone swallows PgUp, PgDn, F5, pen keys") << "hand mode=2" << "Alt+PgUp Alt+PgDn Alt+F5 Alt+X"
            << QStringList{"setRefreshMinutes(60)"} << "refresh=60";
        QTest::newRow("Alt alone swallows the pen keys") << "" << "Alt+Up Alt+PgDn Alt+Space"
            << QStringList{"toggleAutoScroll"} << "";
        // With Shift also held, Alt is not alone, and PgDn slides.
        QTest::newRow("Alt with Shift is not alone") << "hand" << "Shift+Alt+PgDn" << QStringList{"slideOrShowNext"} << "";
        QTest::newRow("mode 2: PgUp thumbnail, PgDn transparency") << "hand mode=2" << "PgUp PgDn"
            << QStringList{"togglePictureSize(0)", "toggleTransparency"} << "";
        QTest::newRow("draw mode: PgDn to the pen") << "" << "PgDn" << QStringList{"penKey(34,true)"} << "";
        // Under the colour lock, PgDn and PgUp step plainly, and Up logs nothing.
        QTest::newRow("colour lock: PgDn and PgUp step") << "colourLock" << "PgDn PgUp Up"
            << QStringList{"showNext", "showPrevious"} << "";
        // Vertical slides make PgDn and PgUp slide, while Down still goes to the pens.
        QTest::newRow("vertical slides: PgDn slides") << "vertical" << "PgDn PgUp Down"
            << QStringList{"slideOrShowNext", "slideOrShowPrevious", "penKey(40,true)"} << "";
        QTest::newRow("hand mode: PgDn and PgUp step") << "hand" << "PgDn PgUp"
            << QStringList{"slideOrShowNext", "slideOrShowPrevious"} << "";
        QTest::newRow("hand mode with vertical slides") << "hand vertical" << "PgDn PgUp"
            << QStringList{"slideOrShowNext", "slideOrShowPrevious"} << "";
        QTest::newRow("hand mode 2: F5 slideshow") << "hand mode=2" << "F5" << QStringList{"toggleSlideshow"} << "";
        QTest::newRow("hand mode 1: F5 carbon copy") << "hand" << "F5" << QStringList{"carbonCopy()"} << "";
        QTest::newRow("hand mode: Ctrl+F5 with the sticker hidden") << "hand" << "Ctrl+F5" << QStringList{} << "";
        // With the sticker shown, F5 adds a sticker with or without Ctrl; hidden, Ctrl+F5 does
        // nothing.
        QTest::newRow("hand mode: F5 with the sticker shown adds one") << "hand sticker" << "Ctrl+F5 F5"
            << QStringList{"addSticker", "addSticker"} << "";
        QTest::newRow("hand mode: X stickers") << "hand" << "X" << QStringList{"toggleStickers"} << "";
        QTest::newRow("draw mode: F5 to the pen") << "" << "F5" << QStringList{"penKey(116,true)"} << "";
        // A shown sticker makes the second penKey argument false.
        QTest::newRow("draw mode: the pen knows a sticker is shown") << "sticker" << "F5"
            << QStringList{"penKey(116,false)"} << "";

        // Keys from a command file.
        QTest::newRow("command file: 39 steps on") << "" << "#39" << QStringList{"showNext"} << "";
        QTest::newRow("command file: 87 with Ctrl listens") << "hand" << "#87,2"
            << QStringList{"toggleListening"} << "listening=true";
        QTest::newRow("command file: Esc is no typed character") << "hand" << "#27" << QStringList{} << "";
        // As the row's name says, #101 is keypad 5; the three keypad codes become digits 5, 6 and
        // 7 and fetch 567.
        QTest::newRow("command file: keypad 5 becomes 5") << "hand" << "#101 #102 #103" << QStringList{"getWebContent(567)"} << "";

        // A window without the subsystems still to come: their keys do nothing, the keys
        // shared with present groups still reach those.
        QTest::newRow("bare: Ctrl+P pans, prints nothing") << "bare hand" << "Ctrl+P" << QStringList{"enterPanMode"} << "";
        QTest::newRow("bare: Ctrl+Alt+P") << "bare hand" << "Ctrl+Alt+P" << QStringList{"enterPanMode"} << "";
        QTest::newRow("bare: F8") << "bare hand keyword=42" << "Ctrl+F8 F8" << QStringList{} << "";
        QTest::newRow("bare: Ctrl+K") << "bare hand" << "Ctrl+K" << QStringList{} << "";
        QTest::newRow("bare: Ctrl+F, then the filing prompt alone") << "bare hand answer=key" << "Ctrl+F Ctrl+Alt+F"
            << QStringList{"promptText(Enter Keyword to file local content,,)"} << "";
        QTest::newRow("bare: R, Alt+R, Ctrl+Alt+R, Ctrl+R") << "bare hand" << "R Alt+R Ctrl+Alt+R Ctrl+R"
            << QStringList{} << "";
        QTest::newRow("bare: E, Ctrl+E, U") << "bare hand" << "E Ctrl+E U" << QStringList{} << "";
        QTest::newRow("bare: F7, Ctrl+F7, Ctrl+U, Ctrl+L, Alt+L, Ctrl+N") << "bare hand clipboard=u"
            << "F7 Ctrl+F7 Ctrl+U Ctrl+L Alt+L Ctrl+N" << QStringList{} << "";
        // The stickers are always there; only the flag window is still to come.
        QTest::newRow("bare: Ctrl+I, X") << "bare hand" << "Ctrl+I X" << QStringList{"toggleStickers"} << "";
        QTest::newRow("bare: hand mode F5 copies nothing") << "bare hand" << "F5" << QStringList{} << "";
        // The digits are still used up, so the number is empty afterwards.
        QTest::newRow("bare: a typed number fetches nothing") << "bare hand" << "1 2 3" << QStringList{} << "typed=";
        QTest::newRow("bare: Alt+F5 sets the interval only") << "bare hand" << "Alt+F5"
            << QStringList{"setRefreshMinutes(60)"} << "refresh=60";
        QTest::newRow("bare: keyword typing, Enter fetches nothing") << "bare textEntry keyword=CATS" << "Enter"
            << QStringList{} << "keyword= textEntry=true";
        QTest::newRow("bare: Esc with no panels closes the window") << "bare hand" << "Esc" << QStringList{"closeWindow"} << "";
        QTest::newRow("bare: Esc in draw mode ends through the pen keys") << "bare" << "Esc"
            << QStringList{"penKey(27,true)", "endProgram"} << "";
        QTest::newRow("bare: Enter with the save strip open does nothing") << "bare savebar" << "Enter" << QStringList{} << "";
        QTest::newRow("bare: Esc closes the save strip") << "bare savebar" << "Esc" << QStringList{"closeSaveStrip"} << "";
    }

    // Builds a fresh handler per row, types the setup keys, checks that the handler reached the
    // setup's state, then clears the log so only the row's own keys are compared.
    void keys()
    {
        QFETCH(QString, setup);
        QFETCH(QString, keys);
        QFETCH(QStringList, calls);
        QFETCH(QString, after);

        StartupFacts facts;
        // A site with a space, for the F1 row's encoded address.
        facts.siteBaseUrl = QStringLiteral("http://127.0.0.1:9/korva site");
        RecordingCommands window;
        // Starts go into the window's log, so they fall in order among the commands.
        RecordingLauncher launcher(window.log);
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        Setup start;
        apply(setup, facts, window, start);
        KeyHandler handler(facts, window.targets(programs, start.comingGroups));
        typeKeys(handler, start.keys);
        // Without these checks, setup keys that did something else could leave the row passing
        // from the wrong starting state.
        QCOMPARE(handler.keywordTyping(), start.keywordTyping);
        QCOMPARE(handler.keyword(), start.keyword);
        QCOMPARE(handler.typedNumber(), start.typed);
        window.log.clear();

        typeKeys(handler, keys.split(u' ', Qt::SkipEmptyParts));

        QStringList expected;
        // Expected calls are expanded the same way, so "@file" matches the real path.
        for (const QString &call : calls)
            expected << expand(call);
        QCOMPARE(window.log, expected);
        // Each name=value pair is compared separately; an empty after string checks nothing.
        for (const QString &pair : after.split(u' ', Qt::SkipEmptyParts))
            QCOMPARE(stateValue(handler, window, facts, pair.section(u'=', 0, 0)), expand(pair.section(u'=', 1)));
    }

    void keypadDigitComesBackAsDigit()
    {
        StartupFacts facts;
        RecordingCommands window;
        window.hand = true;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(facts, window.targets(programs));
        qint16 code = Vk::Pad0 + 5;
        // keyDown rewrites the code in place. Without Alt, keypad 5 becomes digit 5. With Alt the
        // keypad code stays, which is what the Alt+keypad monitor keys need.
        handler.keyDown(code, 0);
        QCOMPARE(code, qint16(Vk::Digit0 + 5));
        code = Vk::Pad0 + 5;
        handler.keyDown(code, Vk::AltBit);
        QCOMPARE(code, qint16(Vk::Pad0 + 5));
    }

    void inputModeIsAnyPanel_data()
    {
        QTest::addColumn<bool>("panels");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("saveStrip");
        QTest::addColumn<bool>("open");
        // inputMode is true whenever any panel is open. Without the panel groups, an open save
        // strip alone still counts.
        QTest::newRow("none") << true << false << false << false << false;
        QTest::newRow("search") << true << true << false << false << true;
        QTest::newRow("keyword") << true << false << true << false << true;
        QTest::newRow("save strip") << true << false << false << true << true;
        QTest::newRow("no panels: none") << false << false << false << false << false;
        QTest::newRow("no panels: save strip") << false << false << false << true << true;
    }
    void inputModeIsAnyPanel()
    {
        QFETCH(bool, panels);
        QFETCH(bool, search);
        QFETCH(bool, input);
        QFETCH(bool, saveStrip);
        QFETCH(bool, open);
        StartupFacts facts;
        RecordingCommands window;
        window.searchPanel = search;
        window.keywordPanel = input;
        window.saveStrip = saveStrip;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(facts, window.targets(programs, panels));
        QCOMPARE(handler.inputMode(), open);
    }

    // A real key event from the keypad, NumLock on, goes the whole way to a typed number.
    void keyEventsAreTranslated()
    {
        StartupFacts facts;
        RecordingCommands window;
        window.hand = true;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(facts, window.targets(programs));
        // Keypad keys with the NumLock bit among the native modifiers come through as digits,
        // giving the typed number "41".
        const int pad[] = {Qt::Key_4, Qt::Key_1};
        for (int key : pad)
            handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, key, Qt::KeypadModifier, 0, 0, XNumLockMask, QString()));
        QCOMPARE(handler.typedNumber(), QStringLiteral("41"));
        // NumLock off: keypad 4 arrives as Left and steps back.
        handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier, 83, 0xff96, 0, QString()));
        QCOMPARE(window.log, QStringList{"showPrevious"});
        // A key without a code is ignored, even by a kiosk.
        facts.kioskMode = true;
        // CapsLock yields no key code, so the log is unchanged: no endProgram, although the kiosk
        // flag is now set.
        handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, 66, 0xffe5, 0, QString()));
        QCOMPARE(window.log, QStringList{"showPrevious"});
    }
};

QTEST_GUILESS_MAIN(TestKeyHandler)
#include "tst_keyhandler.moc"
