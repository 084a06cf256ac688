// The key handler: which routines each key starts, in which order, and what it changes in
// the window state, with the window's routines behind a recording stand-in.
#include "RecordingCommands.h"

#include "Fakes.h"
#include "app/MirrorState.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyHandler.h"
#include "keys/VirtualKeys.h"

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
    const std::pair<const char *, qint16> modifiers[] = {{"Shift+", Vk::ShiftBit}, {"Ctrl+", Vk::CtrlBit}, {"Alt+", Vk::AltBit}};
    for (bool found = true; found;) {
        found = false;
        for (const auto &[name, bit] : modifiers)
            if (token.startsWith(QLatin1String(name)) && token.size() > int(qstrlen(name))) {
                key.shift |= bit;
                token.remove(0, int(qstrlen(name)));
                found = true;
            }
    }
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
        key.code = Vk::F(token.mid(1).toInt());
    return key;
}

} // namespace

class TestKeyHandler : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file; // an existing picture, "@file" in the tables

    QString expand(QString s) const { return s.replace(QLatin1String("@file"), m_file).replace(u'~', u' '); }

    // Setup words: kiosk textEntry search input savebar panable sticker hand colourLock
    // vertical feed clone listening offline firefox autoscroll, and name=value for
    // monitors mode keyword typed source editor computer lastIndex trigger answer clipboard
    // pictureTop refresh keywordUrl. "answer=" without a value is a cancelled prompt.
    void apply(const QString &setup, MirrorState &state, RecordingCommands &window) const
    {
        state.content.reset(QStringLiteral("a.jpg"));
        for (const QString &word : setup.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = word.section(u'=', 0, 0);
            const QString value = expand(word.section(u'=', 1));
            if (name == "kiosk") state.kioskMode = true;
            else if (name == "textEntry") state.textEntryMode = true;
            else if (name == "search") window.searchPanel = true;
            else if (name == "input") window.keywordPanel = true;
            else if (name == "savebar") window.saveBar = true;
            else if (name == "panable") window.panable = true;
            else if (name == "sticker") window.stickerShown = true;
            else if (name == "hand") { state.handMode = true; state.mouseMode = 1; }
            else if (name == "colourLock") state.colourLock = true;
            else if (name == "vertical") state.slideVertical = true;
            else if (name == "feed") state.feedMode = true;
            else if (name == "clone") state.isClone = true;
            else if (name == "listening") state.listening = true;
            else if (name == "offline") state.offlineMode = true;
            else if (name == "firefox") state.useFirefox = true;
            else if (name == "autoscroll") state.autoScroll = true;
            else if (name == "monitors") window.monitors = value.toInt();
            else if (name == "mode") state.mouseMode = quint8(value.toInt());
            else if (name == "keyword") state.keyword = value;
            else if (name == "typed") state.typedNumber = value;
            else if (name == "source") state.content.reset(value);
            else if (name == "editor") state.editorPath = value;
            else if (name == "computer") state.computerName = value;
            else if (name == "lastIndex") { state.content.resizeKeep(value.toInt()); state.content.lastIndex = qint16(value.toInt()); }
            else if (name == "trigger") state.triggerCommand = value;
            else if (name == "answer") window.answer = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            else if (name == "clipboard") window.clipboard = value;
            else if (name == "pictureTop") window.pictureTop = value.toInt();
            else if (name == "refresh") state.refreshMinutes = qint16(value.toInt());
            else if (name == "keywordUrl") state.keywordUrl = value;
            else QFAIL(qPrintable("unknown setup word " + word));
        }
    }

    static QString stateValue(const MirrorState &s, const QString &name)
    {
        const QMap<QString, QString> values{
            {"keyword", s.keyword}, {"typed", s.typedNumber}, {"textEntry", recording::text(s.textEntryMode)},
            {"monitor", QString::number(s.monitorNumber)}, {"bothSlides", recording::text(s.bothSlides)},
            {"slideH", recording::text(s.slideHorizontal)}, {"slideV", recording::text(s.slideVertical)},
            {"refresh", QString::number(s.refreshMinutes)}, {"trigger", s.triggerCommand},
            {"firefox", recording::text(s.useFirefox)}, {"offline", recording::text(s.offlineMode)},
            {"listening", recording::text(s.listening)}, {"keywordUrl", s.keywordUrl},
            {"autoscroll", recording::text(s.autoScroll)}, {"panMode", recording::text(s.panMode)},
            {"handMode", recording::text(s.handMode)}, {"mode", QString::number(s.mouseMode)},
            {"MirrorTip", recording::text(s.MirrorTip)}, {"flagUsed", recording::text(s.flagWindowUsed)},
            {"current", QString::number(s.content.currentIndex)}, {"fixed", QStringLiteral("%1x%2").arg(s.fixedWidthPx).arg(s.fixedHeightPx)},
            {"source", s.content.current().source}, {"computer", s.computerName},
        };
        return values.value(name, QStringLiteral("<no such state %1>").arg(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/korva")));
        QFile ini(m_dir.filePath(QStringLiteral("config/korva/programs.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Programs]\nPainter=mypaint --new\n");
        ini.close();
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
        QTest::addColumn<QString>("after"); // name=value pairs of the state afterwards

        // One key, several commands.
        QTest::newRow("Alt+O: top-most and offline mode") << "" << "Alt+O"
            << QStringList{"ToggleOnTop", "ShowMessage(Offline Mode Enabled,)"} << "offline=true";
        QTest::newRow("Alt+O again: online") << "offline" << "Alt+O"
            << QStringList{"ToggleOnTop", "ShowMessage(Online Mode Enabled,)"} << "offline=false";
        QTest::newRow("Shift+Left narrows and steps back") << "" << "Shift+Left"
            << QStringList{"ResizeWindowByPx(-1,0)", "FitWindow", "Back_Click"} << "fixed=399x300";
        QTest::newRow("Shift+Right widens and steps on") << "" << "Shift+Right"
            << QStringList{"ResizeWindowByPx(1,0)", "FitWindow", "Forward_Click"} << "fixed=401x300";
        QTest::newRow("Shift+Down: one pixel taller") << "hand" << "Shift+Down"
            << QStringList{"ResizeWindowByPx(0,-1)", "FitWindow"} << "fixed=400x301";
        QTest::newRow("Shift+Up: one pixel shorter") << "hand" << "Shift+Up"
            << QStringList{"ResizeWindowByPx(1,0)", "FitWindow"} << "fixed=400x299";
        QTest::newRow("Space in draw mode: auto-scroll and a wider pen") << "mode=1" << "Space"
            << QStringList{"SetPictureTop(0)", "SetTimer1(5,true)", "KBPenShortcuts(32,0)"} << "autoscroll=true";
        QTest::newRow("Space stops auto-scroll, leaves a scrolled picture") << "hand autoscroll pictureTop=-90" << "Space"
            << QStringList{"SetTimer1(1000,false)"} << "autoscroll=false";
        QTest::newRow("keypad * is Space") << "hand" << "KP*"
            << QStringList{"SetPictureTop(0)", "SetTimer1(5,true)"} << "autoscroll=true";

        QTest::newRow("Ctrl+P on a pannable picture: pan, print, pen") << "panable" << "Ctrl+P"
            << QStringList{"ShowSizeAllPointer", "PrintImage(0,0,0.35)", "KBPenShortcuts(80,2)"} << "mode=3";
        QTest::newRow("Del in draw mode reaches the pen keys too") << "" << "Del"
            << QStringList{"DeleteCurrentEntry(false)", "KBPenShortcuts(46,0)"} << "";
        QTest::newRow("Home in draw mode reaches the pen keys too") << "" << "Home"
            << QStringList{"Back_Click", "KBPenShortcuts(36,0)"} << "current=1";
        QTest::newRow("End in draw mode reaches the pen keys too") << "lastIndex=3" << "End"
            << QStringList{"Forward_Click", "KBPenShortcuts(35,0)"} << "current=2";

        // Typed numbers.
        QTest::newRow("1 2 3 fetches channel 123") << "hand" << "1 2 3"
            << QStringList{"GetWebContent(123)"} << "typed=";
        QTest::newRow(". 1 2 shows entry 12") << "hand" << ". 1 2"
            << QStringList{"AdvanceSlide(.12)"} << "typed=";
        QTest::newRow(". 5 Enter shows entry 5") << "hand" << ". 5 Enter"
            << QStringList{"AdvanceSlide(.5)"} << "typed=";
        QTest::newRow("Enter alone reloads the current entry") << "hand source=b.png" << "Enter"
            << QStringList{"GetPictureURL(b.png)"} << "typed=";
        QTest::newRow("keypad digits are digits") << "hand" << "KP4 KP0 KP2"
            << QStringList{"GetWebContent(402)"} << "typed=";
        QTest::newRow("keypad . starts a picture number") << "hand" << "KP. KP7 Enter"
            << QStringList{"AdvanceSlide(.7)"} << "typed=";
        QTest::newRow("two digits wait") << "hand" << "4 2" << QStringList{} << "typed=42";
        QTest::newRow("NumLock empties the number") << "hand" << ". 1 NumLock 2 3 4"
            << QStringList{"GetWebContent(234)"} << "typed=";
        QTest::newRow("digits reach the pen keys in draw mode") << "" << "7"
            << QStringList{"KBPenShortcuts(55,0)"} << "typed=7";

        // Monitors.
        QTest::newRow("Alt+keypad 3 on two monitors") << "monitors=2" << "Alt+KP3"
            << QStringList{"MoveToMonitor(2)"} << "monitor=3 typed=";
        QTest::newRow("Alt+keypad 0 is monitor 99") << "monitors=3" << "Alt+KP0"
            << QStringList{"MoveToMonitor(98)"} << "monitor=99";
        QTest::newRow("Alt+keypad * is monitor 10 and toggles auto-scroll") << "monitors=2" << "Alt+KP*"
            << QStringList{"MoveToMonitor(9)", "SetPictureTop(0)", "SetTimer1(5,true)"} << "monitor=10";
        QTest::newRow("Alt+keypad on one monitor does nothing") << "monitors=1" << "Alt+KP3"
            << QStringList{} << "monitor=0 typed=";

        // Keyword typing.
        QTest::newRow("keyword typing upper-cases, swallows the rest") << "textEntry" << "Shift+a b Ctrl+c 1 Space Left F5 Del"
            << QStringList{} << "keyword=ABC1 textEntry=true";
        QTest::newRow("keyword typing: Enter fetches the keyword") << "textEntry keyword=CATS" << "Enter"
            << QStringList{"GetWebContent(CATS)"} << "keyword= textEntry=true";
        QTest::newRow("keyword typing: . lets a picture number through") << "textEntry hand keyword=X" << ". 1 2"
            << QStringList{"AdvanceSlide(.12)"} << "keyword=X typed=";
        QTest::newRow("keyword typing: keypad digits are not typed") << "textEntry" << "KP1"
            << QStringList{} << "keyword= typed=";
        QTest::newRow("keyword typing: Ctrl+Q leaves it") << "textEntry" << "Ctrl+Q"
            << QStringList{} << "textEntry=false";
        QTest::newRow("keyword typing: Ctrl+Q leaves it during a number too") << "textEntry hand typed=." << "Ctrl+Q"
            << QStringList{} << "textEntry=false typed=.";
        QTest::newRow("Ctrl+Q enters keyword typing") << "hand keyword=OLD" << "Ctrl+Q"
            << QStringList{} << "textEntry=true keyword=";

        // Panels and Esc.
        QTest::newRow("search panel swallows all but Enter and Esc") << "search" << "A Del Left Space 1 F5 Ctrl+V Alt+O Home"
            << QStringList{} << "typed= offline=false";
        QTest::newRow("search panel: Enter runs the search") << "search" << "Enter" << QStringList{"RunSearch"} << "";
        QTest::newRow("keyword panel: Enter is OK, then an Enter") << "input hand" << "Enter"
            << QStringList{"KeywordPanelOK", "GetPictureURL(a.jpg)"} << "";
        QTest::newRow("save bar: Enter does nothing") << "savebar" << "Enter" << QStringList{} << "";
        QTest::newRow("Esc closes the search panel first") << "search input savebar" << "Esc"
            << QStringList{"CloseSearchPanel"} << "";
        QTest::newRow("Esc closes the keyword panel next") << "input savebar" << "Esc"
            << QStringList{"CloseKeywordPanel"} << "";
        QTest::newRow("Esc closes the save bar last") << "savebar" << "Esc" << QStringList{"CloseSaveBar"} << "";
        QTest::newRow("Esc with no panel closes the window") << "hand" << "Esc" << QStringList{"CloseWindow"} << "";
        QTest::newRow("Esc in draw mode ends through the pen keys") << "" << "Esc"
            << QStringList{"KBPenShortcuts(27,0)"} << "";
        QTest::newRow("Esc with the colour lock closes the window") << "colourLock" << "Esc"
            << QStringList{"CloseWindow"} << "";

        // Kiosk.
        QTest::newRow("kiosk: any key ends the program") << "kiosk" << "A" << QStringList{"EndProgram"} << "";
        QTest::newRow("kiosk: Esc too, without closing") << "kiosk search" << "Esc" << QStringList{"EndProgram"} << "";

        // Delete.
        QTest::newRow("Del removes the entry") << "hand" << "Del" << QStringList{"DeleteCurrentEntry(false)"} << "";
        QTest::newRow("Ctrl+Del deletes the file too") << "hand" << "Ctrl+Del" << QStringList{"DeleteCurrentEntry(true)"} << "";
        QTest::newRow("Del with the save bar open does nothing") << "savebar" << "Del" << QStringList{} << "";

        // Touch dial, pan, search panel.
        QTest::newRow("Ctrl+F8 presets the keyword's channel") << "hand keyword=42" << "Ctrl+F8"
            << QStringList{"ShowTouchDial", "SetChannelDial(42)"} << "";
        QTest::newRow("F8 without Ctrl: channel 0") << "hand keyword=42" << "F8"
            << QStringList{"ShowTouchDial", "SetChannelDial(0)"} << "";
        QTest::newRow("Ctrl+F8 with a word: channel 0") << "hand keyword=cats" << "Ctrl+F8"
            << QStringList{"ShowTouchDial", "SetChannelDial(0)"} << "";
        QTest::newRow("F8 in a clone does nothing") << "hand clone" << "F8" << QStringList{} << "";
        QTest::newRow("P pans a picture that can be panned, the pen sees it") << "hand mode=2 panable" << "P"
            << QStringList{"ShowSizeAllPointer", "KBPenShortcuts(80,0)"} << "mode=3 panMode=true handMode=false";
        QTest::newRow("/ pans, then reaches the pen keys") << "panable" << "/"
            << QStringList{"ShowSizeAllPointer", "KBPenShortcuts(191,0)"} << "mode=3 panMode=true";
        QTest::newRow("P does nothing on a picture that fits") << "hand" << "P" << QStringList{} << "panMode=false mode=1";
        QTest::newRow("Ctrl+F opens the search panel") << "hand" << "Ctrl+F" << QStringList{"OpenSearchPanel"} << "";
        QTest::newRow("Ctrl+Alt+F: search panel and filing prompt") << "hand answer=" << "Ctrl+Alt+F"
            << QStringList{"OpenSearchPanel", "AskText(Enter Keyword to file local content,,)"} << "";

        // The table's function-key and letter commands.
        QTest::newRow("F6 horizontal slides") << "hand" << "F6" << QStringList{} << "slideH=true slideV=false";
        QTest::newRow("Ctrl+F6 vertical slides") << "hand" << "Ctrl+F6" << QStringList{} << "slideH=false slideV=true";
        QTest::newRow("Ctrl+F7 sends the list") << "hand" << "Ctrl+F7"
            << QStringList{"OutputImages", "SendToApp(/tmp/KorvaCM.tmp)"} << "";
        QTest::newRow("F7 sends the current source") << "hand" << "F7" << QStringList{"SendToApp(a.jpg)"} << "";
        QTest::newRow("Ctrl+F4 both slides on") << "hand" << "Ctrl+F4" << QStringList{} << "bothSlides=true slideH=true slideV=true";
        QTest::newRow("Ctrl+F4 twice leaves the slides on") << "hand" << "Ctrl+F4 Ctrl+F4" << QStringList{}
            << "bothSlides=false slideH=true slideV=true";
        QTest::newRow("F4 paints an existing file") << "hand source=@file" << "F4"
            << QStringList{"start(mypaint|--new|@file|normal)"} << "";
        QTest::newRow("F4 on a missing file does nothing") << "hand source=/no/such.jpg" << "F4" << QStringList{} << "";
        QTest::newRow("F4 on an address does nothing") << "hand source=http://x.test/a.jpg" << "F4" << QStringList{} << "";
        QTest::newRow("F9 edits an existing file") << "hand source=@file editor=\"/opt/My~Editor/ed\"~-x" << "F9"
            << QStringList{"start(/opt/My Editor/ed|-x|/OE|@file|minimized)"} << "";
        QTest::newRow("F9 without an editor does nothing") << "hand source=@file" << "F9" << QStringList{} << "";
        QTest::newRow("Z zooms") << "hand" << "Z" << QStringList{"RelativeResize"} << "";
        QTest::newRow("Ctrl+S saves the list") << "hand" << "Ctrl+S" << QStringList{"SaveContentList"} << "";
        QTest::newRow("Alt+S horizontal slides") << "hand" << "Alt+S" << QStringList{} << "slideH=true slideV=false";
        QTest::newRow("Ctrl+Alt+S vertical slides") << "hand" << "Ctrl+Alt+S" << QStringList{} << "slideH=false slideV=true";
        QTest::newRow("S slideshow") << "hand" << "S" << QStringList{"StartSlideShow"} << "";
        QTest::newRow("Shift+S slideshow") << "hand" << "Shift+S" << QStringList{"StartSlideShow"} << "";
        QTest::newRow("Ctrl+Alt+P private keyword") << "hand" << "Ctrl+Alt+P" << QStringList{"TogglePrivateKeyword"} << "";
        QTest::newRow("Ctrl+P prints") << "hand" << "Ctrl+P" << QStringList{"PrintImage(0,0,0.35)"} << "";
        QTest::newRow("Ctrl+T arms the trigger") << "hand" << "Ctrl+T" << QStringList{"GetTriggerCommand()"} << "trigger=notify";
        QTest::newRow("Ctrl+T disarms it") << "hand trigger=run" << "Ctrl+T" << QStringList{} << "trigger=";
        QTest::newRow("T transparency") << "hand" << "T" << QStringList{"ToggleTransparency"} << "";
        QTest::newRow("Ctrl+Alt+L looks with the computer name") << "hand computer=BOX" << "Ctrl+Alt+L"
            << QStringList{"LookAtThis(a.jpg,BOX)"} << "computer=BOX";
        QTest::newRow("Ctrl+L looks") << "hand" << "Ctrl+L" << QStringList{"LookAtThis(a.jpg,)"} << "";
        QTest::newRow("Alt+L takes a look") << "hand" << "Alt+L" << QStringList{"TakeALook(a.jpg,)"} << "";
        QTest::newRow("L colour lock") << "hand" << "L" << QStringList{"ToggleColorLock"} << "";
        QTest::newRow("E alone mails") << "hand" << "E" << QStringList{"MailWithMapi"} << "";
        QTest::newRow("Shift+E does nothing") << "hand" << "Shift+E" << QStringList{} << "";
        QTest::newRow("Alt+E shows the file's folder") << "hand source=@file" << "Alt+E"
            << QStringList{"start(xdg-open|" + QFileInfo(m_file).path() + "|normal)"} << "";
        QTest::newRow("U checks for an update") << "hand" << "U" << QStringList{"CheckForUpdate"} << "";
        QTest::newRow("Alt+U sets the keyword address") << "hand keywordUrl=old answer=http://k.test/%Korva%" << "Alt+U"
            << QStringList{"AskText(Enter URL for Korva Keyword,URL Path,old)"} << "keywordUrl=http://k.test/%Korva%";
        QTest::newRow("Alt+U cancelled keeps it") << "hand keywordUrl=old answer=" << "Alt+U"
            << QStringList{"AskText(Enter URL for Korva Keyword,URL Path,old)"} << "keywordUrl=old";
        QTest::newRow("Ctrl+U snapshots the clipboard's address") << "hand firefox clipboard=http://x.test/" << "Ctrl+U"
            << QStringList{"ReflectURL(http://x.test/,false,,0,0,true)"} << "";
        QTest::newRow("Ctrl+Alt+U: prompt, then snapshot") << "hand answer= clipboard=u" << "Ctrl+Alt+U"
            << QStringList{"AskText(Enter URL for Korva Keyword,URL Path,)", "ReflectURL(u,false,,0,0,false)"} << "";
        QTest::newRow("Ctrl+F11 switches the engine") << "hand" << "Ctrl+F11"
            << QStringList{"ShowMessage(Firefox :True,)"} << "firefox=true";
        QTest::newRow("Alt+F5 refreshes a feed") << "hand feed keyword=NEWS" << "Alt+F5"
            << QStringList{"GetWebContent(NEWS)"} << "refresh=60";
        QTest::newRow("Alt+F5 keeps a set interval") << "hand refresh=15" << "Alt+F5" << QStringList{} << "refresh=15";
        QTest::newRow("Ctrl+Alt+R reflects with a stamp") << "hand" << "Ctrl+Alt+R" << QStringList{"ReflectImage(,true)"} << "";
        QTest::newRow("Alt+R reflects") << "hand" << "Alt+R" << QStringList{"ReflectImage(,false)"} << "";
        QTest::newRow("R carbon copy") << "hand" << "R" << QStringList{"CarbonCopy()"} << "";
        QTest::newRow("Ctrl+R refreshes a feed") << "hand feed keyword=NEWS" << "Ctrl+R" << QStringList{"GetWebContent(NEWS)"} << "";
        QTest::newRow("Ctrl+R without a feed does nothing") << "hand keyword=NEWS" << "Ctrl+R" << QStringList{} << "";
        QTest::newRow("Ctrl+C copies") << "hand" << "Ctrl+C" << QStringList{"ContentCopy"} << "";
        QTest::newRow("C clones") << "hand" << "C" << QStringList{"CloneMirror"} << "";
        QTest::newRow("Ctrl+O top-most") << "hand" << "Ctrl+O" << QStringList{"ToggleOnTop"} << "";
        QTest::newRow("Ctrl+K keyword panel") << "hand" << "Ctrl+K" << QStringList{"OpenKeywordPanel", "GetWebContent()"} << "";
        QTest::newRow("Alt+F files under a keyword without spaces") << "hand answer=my~local~key" << "Alt+F"
            << QStringList{"AskText(Enter Keyword to file local content,,)", "FileLocalContent(mylocalkey,)"} << "";
        QTest::newRow("Alt+F with an empty answer files into the share") << "hand answer=~" << "Alt+F"
            << QStringList{"AskText(Enter Keyword to file local content,,)", "FileLocalContent(,)"} << "";
        QTest::newRow("Alt+F cancelled files nothing") << "hand answer=" << "Alt+F"
            << QStringList{"AskText(Enter Keyword to file local content,,)"} << "";
        QTest::newRow("Ctrl+E mails through the companion") << "hand" << "Ctrl+E" << QStringList{"MailImages(true)"} << "";
        QTest::newRow("Ctrl+Shift+E does nothing") << "hand" << "Ctrl+Shift+E" << QStringList{} << "";

        // Moves, channels, navigation.
        QTest::newRow("Ctrl+Left moves and stops") << "" << "Ctrl+Left" << QStringList{"MoveWindowByPx(-1,0)"} << "";
        QTest::newRow("Ctrl+Right moves and stops") << "" << "Ctrl+Right" << QStringList{"MoveWindowByPx(1,0)"} << "";
        QTest::newRow("Ctrl+Up moves and goes on") << "" << "Ctrl+Up"
            << QStringList{"MoveWindowByPx(0,-1)", "KBPenShortcuts(38,2)"} << "";
        QTest::newRow("Ctrl+Shift+Left resizes and moves") << "hand" << "Ctrl+Shift+Left"
            << QStringList{"ResizeWindowByPx(-1,0)", "FitWindow", "MoveWindowByPx(-1,0)"} << "fixed=399x300";
        QTest::newRow("Ctrl+keypad + next channel") << "hand keyword=12" << "Ctrl+KP+" << QStringList{"GetWebContent(13)"} << "";
        QTest::newRow("Ctrl+keypad - previous channel") << "hand keyword=~12" << "Ctrl+KP-" << QStringList{"GetWebContent(11)"} << "";
        QTest::newRow("Ctrl+keypad + with a word steps on") << "hand keyword=cats" << "Ctrl+KP+" << QStringList{"Forward_Click"} << "";
        QTest::newRow("keypad - steps back") << "" << "KP-" << QStringList{"Back_Click"} << "";
        QTest::newRow("Left steps back") << "" << "Left" << QStringList{"Back_Click"} << "";
        QTest::newRow("Alt+Left steps back") << "" << "Alt+Left" << QStringList{"Back_Click"} << "";
        QTest::newRow("Right steps on") << "" << "Right" << QStringList{"Forward_Click"} << "";
        QTest::newRow("Alt+Home centres") << "" << "Alt+Home" << QStringList{"CenterForm"} << "";
        QTest::newRow("Ctrl+V pastes the clipboard") << "hand" << "Ctrl+V" << QStringList{"PasteURL()"} << "";
        QTest::newRow("Ctrl+Alt+V pastes the copy file") << "hand" << "Ctrl+Alt+V" << QStringList{"PasteURL(.)"} << "";
        QTest::newRow("Home: the first entry") << "hand lastIndex=5" << "Home" << QStringList{"Back_Click"} << "current=1";
        QTest::newRow("End: the last entry") << "hand lastIndex=5" << "End" << QStringList{"Forward_Click"} << "current=4";

        // The remaining letters.
        QTest::newRow("Ctrl+I flag window") << "hand" << "Ctrl+I" << QStringList{"ShowFlagWindow"} << "MirrorTip=true flagUsed=true";
        QTest::newRow("I about") << "hand" << "I" << QStringList{"About"} << "";
        QTest::newRow("Ctrl+W listens") << "hand" << "Ctrl+W"
            << QStringList{"SetListenTimer(true)", "ProcessMirrorCommand(LISTEN)"} << "listening=true";
        QTest::newRow("Ctrl+W stops listening") << "hand listening" << "Ctrl+Shift+W"
            << QStringList{"SetListenTimer(false)", "ProcessMirrorCommand(EXIT)"} << "listening=false";
        QTest::newRow("F1 online help") << "hand" << "F1"
            << QStringList{"start(/usr/bin/browser|http://127.0.0.1:9/korva%20site/mirror|minimized)"} << "";
        QTest::newRow("B mouse mode, then the pen cursor") << "hand" << "B" << QStringList{"ToggleMode(0)", "KBPenShortcuts(0,0)"} << "";
        QTest::newRow("M thumbnail") << "hand" << "M" << QStringList{"TogglePicSize(0)"} << "";
        QTest::newRow("H hide") << "hand" << "H" << QStringList{"ToggleHide"} << "";
        QTest::newRow("Ctrl+N share") << "hand" << "Ctrl+N" << QStringList{"SetNetworkShare"} << "";

        // Final dispatch.
        QTest::newRow("Alt alone swallows PgUp, PgDn, F5, pen keys") << "hand mode=2" << "Alt+PgUp Alt+PgDn Alt+F5 Alt+X"
            << QStringList{} << "refresh=60";
        QTest::newRow("Alt alone swallows the pen keys") << "" << "Alt+Up Alt+PgDn Alt+Space"
            << QStringList{"SetPictureTop(0)", "SetTimer1(5,true)"} << "";
        QTest::newRow("Alt with Shift is not alone") << "hand" << "Shift+Alt+PgDn" << QStringList{"Forward_Click"} << "";
        QTest::newRow("mode 2: PgUp thumbnail, PgDn transparency") << "hand mode=2" << "PgUp PgDn"
            << QStringList{"TogglePicSize(0)", "ToggleTransparency"} << "";
        QTest::newRow("draw mode: PgDn to the pen") << "" << "PgDn" << QStringList{"KBPenShortcuts(34,0)"} << "";
        QTest::newRow("colour lock: PgDn and PgUp step") << "colourLock" << "PgDn PgUp Up"
            << QStringList{"Forward_Click", "Back_Click"} << "";
        QTest::newRow("vertical slides: PgDn slides") << "vertical" << "PgDn PgUp Down"
            << QStringList{"SlideContent(2)", "SlideContent(3)", "KBPenShortcuts(40,0)"} << "";
        QTest::newRow("hand mode: PgDn and PgUp step") << "hand" << "PgDn PgUp" << QStringList{"Forward_Click", "Back_Click"} << "";
        QTest::newRow("hand mode with vertical slides") << "hand vertical" << "PgDn PgUp"
            << QStringList{"SlideContent(2)", "SlideContent(3)"} << "";
        QTest::newRow("hand mode 2: F5 slideshow") << "hand mode=2" << "F5" << QStringList{"StartSlideShow"} << "";
        QTest::newRow("hand mode 1: F5 carbon copy") << "hand" << "F5" << QStringList{"CarbonCopy()"} << "";
        QTest::newRow("hand mode: Ctrl+F5 with the sticker hidden") << "hand" << "Ctrl+F5" << QStringList{} << "";
        QTest::newRow("hand mode: F5 with the sticker shown adds one") << "hand sticker" << "Ctrl+F5 F5"
            << QStringList{"AddSticker", "AddSticker"} << "";
        QTest::newRow("hand mode: X stickers") << "hand" << "X" << QStringList{"ToggleStickers"} << "";
        QTest::newRow("draw mode: F5 to the pen") << "" << "F5" << QStringList{"KBPenShortcuts(116,0)"} << "";

        // Keys from a command file.
        QTest::newRow("command file: 39 steps on") << "" << "#39" << QStringList{"Forward_Click"} << "";
        QTest::newRow("command file: 87 with Ctrl listens") << "hand" << "#87,2"
            << QStringList{"SetListenTimer(true)", "ProcessMirrorCommand(LISTEN)"} << "listening=true";
        QTest::newRow("command file: Esc is no typed character") << "hand" << "#27" << QStringList{} << "";
        QTest::newRow("command file: keypad 5 becomes 5") << "hand" << "#101 #102 #103" << QStringList{"GetWebContent(567)"} << "";
    }

    void keys()
    {
        QFETCH(QString, setup);
        QFETCH(QString, keys);
        QFETCH(QStringList, calls);
        QFETCH(QString, after);

        MirrorState state;
        state.siteBaseUrl = QStringLiteral("http://127.0.0.1:9/korva site");
        RecordingCommands window;
        RecordingLauncher launcher(window.log);
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        apply(setup, state, window);
        KeyHandler handler(state, window, programs);

        for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts)) {
            if (token.startsWith(u'#')) {
                handler.pressKey(qint16(token.mid(1).section(u',', 0, 0).toInt()), qint16(token.section(u',', 1).toInt()));
                continue;
            }
            const VirtualKey key = parseKey(token);
            QVERIFY2(key.code != 0, qPrintable("unknown key " + token));
            handler.typeKey(key);
        }

        QStringList expected;
        for (const QString &call : calls)
            expected << expand(call);
        QCOMPARE(window.log, expected);
        for (const QString &pair : after.split(u' ', Qt::SkipEmptyParts))
            QCOMPARE(stateValue(state, pair.section(u'=', 0, 0)), expand(pair.section(u'=', 1)));
    }

    void keypadDigitComesBackAsDigit()
    {
        MirrorState state;
        RecordingCommands window;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(state, window, programs);
        state.handMode = true;
        qint16 code = Vk::Pad0 + 5;
        handler.KeyDown(code, 0);
        QCOMPARE(code, qint16(Vk::Digit0 + 5));
        code = Vk::Pad0 + 5;
        handler.KeyDown(code, Vk::AltBit);
        QCOMPARE(code, qint16(Vk::Pad0 + 5));
    }

    void inputModeIsAnyPanel_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("saveBar");
        QTest::addColumn<bool>("open");
        QTest::newRow("none") << false << false << false << false;
        QTest::newRow("search") << true << false << false << true;
        QTest::newRow("keyword") << false << true << false << true;
        QTest::newRow("save bar") << false << false << true << true;
    }
    void inputModeIsAnyPanel()
    {
        QFETCH(bool, search);
        QFETCH(bool, input);
        QFETCH(bool, saveBar);
        QFETCH(bool, open);
        MirrorState state;
        RecordingCommands window;
        window.searchPanel = search;
        window.keywordPanel = input;
        window.saveBar = saveBar;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(state, window, programs);
        QCOMPARE(handler.InputMode(), open);
        QCOMPARE(handler.InputDialogOpen(), open);
    }

    // A real key event from the keypad, NumLock on, goes the whole way to a typed number.
    void keyEventsAreTranslated()
    {
        MirrorState state;
        state.handMode = true;
        RecordingCommands window;
        FakeLauncher launcher;
        FakeSystemInfo system;
        DesktopPrograms programs(launcher, system);
        KeyHandler handler(state, window, programs);
        const int pad[] = {Qt::Key_4, Qt::Key_1};
        for (int key : pad)
            handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, key, Qt::KeypadModifier, 0, 0, XNumLockMask, QString()));
        QCOMPARE(state.typedNumber, QStringLiteral("41"));
        // NumLock off: keypad 4 arrives as Left and steps back.
        handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::KeypadModifier, 83, 0xff96, 0, QString()));
        QCOMPARE(window.log, QStringList{"Back_Click"});
        // A key without a code is ignored, even by a kiosk.
        state.kioskMode = true;
        handler.handleKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, 66, 0xffe5, 0, QString()));
        QCOMPARE(window.log, QStringList{"Back_Click"});
    }
};

QTEST_GUILESS_MAIN(TestKeyHandler)
#include "tst_keyhandler.moc"
