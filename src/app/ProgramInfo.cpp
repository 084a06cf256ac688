/*
 * Answers the two command lines that need no window: "--help" with the fixed usage text and
 * "--version" with this build's number. The version text is put together at compile time from
 * three macros, and answerFor compares its lone argument exactly, so every other line gives no
 * answer and the caller goes on to open the window.
 */
#include "app/ProgramInfo.h"

// Two levels are needed so that a macro argument is expanded before # turns it into text:
// KORVA_STR(KORVA_VERSION_MAJOR) gives its value, such as "2", where a single level would give the
// macro's own name.
#define KORVA_STR2(x) #x
#define KORVA_STR(x) KORVA_STR2(x)

namespace {

// Kept short; the manual page has the keys and the command files.
const char Usage[] = R"(Usage: korvacm [OPTIONS] [TARGET]
       korvacm --help | --version

Shows pictures in a borderless window that takes the size of each picture. The
arguments are read as one line: the options are found anywhere in it, and what
remains is the target. The main Korva application must have run once on this
computer before a window opens.

Targets:
  PICTURE                 a picture file
  "FOLDER/*.jpg" /s       the matching pictures; /s, a word of its own, adds the
                          sub-folders
  LIST.txt                a playlist, one picture path or web address a line
  FILE FILE ...           several files as one list (quote names with spaces)
  http://HOST/PATH        a picture from the web
  clipboard, text         the clipboard's picture, or its text as a caption
  txt TEXT, .txt FILE     a text, or a file's text, as a caption
  paste                   an empty list, for pasting or dropping
  /s, /p                  a kiosk (screen saver) start
  (nothing)               the product web site's splash picture

Options, in any order (fldr= and action= last):
  +slideshow, +slideshow2, +slideshow3
                          start the slideshow (2 and 3: horizontal, vertical slides)
  refresh=MM              refresh a feed every MM minutes
  mode=1 ... mode=4       the mouse mode at start
  t-SECONDS               close after SECONDS without input
  xy=X,Y                  the window's position in pixels
  wh=WIDTH,HEIGHT         a fixed window size in pixels
  iq=QUALITY              the JPEG quality of snapshots
  fldr=FOLDER             the content folder (takes the rest of the line)
  action=WORD             what a double-click does: animate, ignore or a program
                          (takes the rest of the line; after fldr= when both are given)
  --help                  print this text and exit
  --version               print the version and exit

Environment:
  DISPLAY                 the X display the window opens on
  XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR
                          where the settings, the product folder and the lock live
  KORVA_HOME              the product folder (default $XDG_DATA_HOME/Korva)
  KORVA_SITE_BASE         one address for all the product web services
  KORVA_SITE_PRODUCT, _SECONDARY, _MAKER, _FOURTH, _FIFTH, _SIXTH, _FLAG
                          the address of one web service each
  KORVA_WEB_TIMEOUT_MS    shorter web time-outs, in milliseconds
  QT_LOGGING_RULES        diagnostics, quiet by default: "korva.*=true" for all

Files:
  $XDG_CONFIG_HOME/Lumenfold.conf   settings shared with the main application
  $XDG_CONFIG_HOME/korva/sites.ini  the addresses of the product web services
  SHARE/KorvaCM.ini, SHARE/_ZirediDOR/
                          the shared folder (setting Dovodi.Share): its settings
                          and the command files

See korvacm(1) for the keys and the command files.
)";

} // namespace

namespace ProgramInfo {

// The stringized parts and the dots are adjacent literals that join into one at compile time, so a
// major of 2, a minor of 5 and a patch of 1 give "2.5.1" without any formatting at run time.
QString version()
{
    return QStringLiteral(KORVA_STR(KORVA_VERSION_MAJOR) "." KORVA_STR(KORVA_VERSION_MINOR) "." KORVA_STR(
        KORVA_VERSION_PATCH));
}

std::optional<QString> answerFor(const QStringList &arguments)
{
    // Only a line of exactly one argument can be answered: "--help -x" has two and falls through
    // to a normal start.
    if (arguments.size() != 1)
        return std::nullopt;
    // The match is exact and case-sensitive, so "--HELP" or "-h" is not an answer.
    if (arguments.first() == QLatin1String("--help"))
        return QString::fromUtf8(Usage);
    // The answer already ends in a newline, such as "korvacm 2.5.1\n", so it can be printed as it
    // is.
    if (arguments.first() == QLatin1String("--version"))
        return QStringLiteral("korvacm ") + version() + u'\n';
    return std::nullopt;
}

} // namespace ProgramInfo
