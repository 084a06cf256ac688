/*
 * Runs the window's start in a fixed order from one command line: it reads what the main
 * application left in the shared settings, decides the kind of start from the program name and the
 * line, counts the start or refuses it, reports use, settles the locale, expands template
 * variables, reads the options and then loads the content in two passes. m_target is the working
 * text that each step reads and rewrites, and the shared StartupFacts collect what the rest of the
 * window reads afterwards. Work that belongs to other parts of the window goes through StartupHost
 * calls or through signals. load returns End at each point where the start stops.
 */
#include "app/Startup.h"

#include "app/AppLog.h"

#include "app/CommandLine.h"
#include "base/TextStamps.h"
#include "web/Md5.h"
#include "web/VariableHelpers.h"
#include "app/UsageReport.h"
#include "config/MeetingPoints.h"
#include "config/SettingsStore.h"
#include "config/ShareIni.h"
#include "config/ProductPaths.h"
#include "platform/Clock.h"
#include "region/Locale.h"
#include "sysinfo/SystemInfo.h"
#include "base/FileHelpers.h"
#include "config/StartupFacts.h"
#include "content/ContentList.h"
#include "content/Navigator.h"

#include <QFileInfo>

namespace {
// settleLocale compares brandTitle against this very object's text, so kindOfStart must set
// brandTitle from it for the alternate program names.
const QString AlternateBrand = QStringLiteral("Tam Soro");

// The words inside a target that is one quoted argument ("content NEWS" given as one
// argument arrives quoted); any other target as it is.
QString withoutEnclosingQuotes(const QString &target)
{
    // Only a target with exactly two quotes, one at each end, is unwrapped: "\"content NEWS\""
    // becomes "content NEWS", while "\"a b\" \"c d\"" (four quotes) stays as it is. The size check
    // keeps a lone quote from counting as both ends.
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"') && target.count(u'"') == 2)
        return target.mid(1, target.size() - 2).trimmed();
    return target;
}
} // namespace

QString ProgramFile::folder() const
{
    return QFileInfo(path).absolutePath();
}

QString ProgramFile::exeName() const
{
    // completeBaseName drops only the last extension, so "korvacm-news.bin" gives "korvacm-news",
    // the text that kindOfStart and keywordFromFileName read.
    return QFileInfo(path).completeBaseName();
}

Startup::Outcome Startup::load(const QString &commandLine)
{
    // What the main application left in the shared settings, and the window hidden until
    // there is something to show.
    SettingsStore &store = m_services.settings;
    // countStart treats an empty version or signature as a main application that has never run.
    m_mainVersion = store.value(QLatin1String(Setting::Version));
    m_mainSignature = store.value(QLatin1String(Setting::Signature));
    m_facts.loadTime = m_services.clock.now();
    emit windowVisibilityRequested(false);
    m_target = commandLine;
    // Read before kindOfStart, which decides the kind of start from this name.
    m_facts.exeName = m_program.exeName();

    // The kind of start, and whether this start may run at all.
    kindOfStart();
    qCDebug(appLog) << "start: kiosk" << m_facts.kioskMode << "keyword program" << m_facts.keywordExeMode
                    << "clone" << m_facts.isClone;
    // countStart refuses only a plain start when the main application has not yet filled in its
    // settings; kiosk and keyword-program starts go on.
    if (!countStart()) {
        qCInfo(appLog) << "the main application has not run yet; the window does not open";
        return Outcome::End;
    }

    // Who and where we are.
    SystemInfo &system = m_services.system;
    m_facts.computerName = system.computerName();
    m_facts.userNameUpper = system.userName().toUpper();
    // The first and last letters of the upper-cased user name: "MARTA" gives "MA", a one-letter
    // name gives that letter twice, and an empty name gives an empty string.
    m_facts.userInitials = m_facts.userNameUpper.left(1) + m_facts.userNameUpper.right(1);
    m_facts.tempPath = system.tempPath();
    m_facts.systemPath = system.systemPath();
    m_facts.siteBaseUrl = m_services.sites.product;

    // A kiosk shows the screen saver's keyword, once per session, and only online.
    if (m_facts.kioskMode) {
        const QString keyword = store.value(QLatin1String(Setting::ScreenSaverKeyword));
        // The kiosk ignores the line's own target: an empty keyword setting gives "content 411",
        // and secondLoad later turns that "content" text into a web content request.
        m_target = QStringLiteral("content ") + (keyword.isEmpty() ? QStringLiteral("411") : keyword);
        m_facts.slideHorizontal = true;
        if (m_host.otherInstanceRunning()) {
            qCInfo(appLog) << "a kiosk start ends: another window of this session is running";
            return Outcome::End;
        }
        // An empty answer from the check address counts as being offline.
        if (m_services.fetchText(m_facts.siteBaseUrl + QLatin1String(WebPath::CheckOnline)).isEmpty()) {
            qCInfo(appLog) << "a kiosk start ends: the product web site does not answer";
            return Outcome::End;
        }
        m_startSlideshow = true;
    }

    // Use report and locale.
    const QString brand = m_facts.kioskMode        ? QStringLiteral("Korva Z7W Pro ")
                          : m_facts.keywordExeMode ? QStringLiteral("Korva 411 Pro ")
                                                   : QStringLiteral("Korva Dovodi Pro ");
    m_appName = brand + m_program.version;
    m_facts.editorPath = store.value(QLatin1String(Setting::Editor));
    reportUse();
    settleLocale();

    // Template variables; a failed expansion leaves the line as it was.
    if (const auto expanded = m_host.fillVariables(m_target))
        m_target = *expanded;

    // A keyword address template is remembered, not shown.
    if (CommandLine::isKeywordTemplate(m_target)) {
        // The target is cleared, so keywordFromFileName or the splash address below supplies what
        // is shown.
        m_facts.keywordUrl = m_target;
        m_target.clear();
    }

    // A program named after a keyword starts that keyword; nothing at all shows the splash.
    keywordFromFileName();
    if (m_target.isEmpty())
        m_target = m_facts.siteBaseUrl + QLatin1String(WebPath::Splash);

    // A clone is given its picture by the window that opened it.
    m_target = m_target.trimmed();
    // The date suffix is taken out before a clone's target is cleared, so a clone still gets the
    // suffix that its line carried.
    m_dateSuffix = CommandLine::takeDateSuffix(m_target, m_services.clock.now());
    if (m_facts.isClone)
        m_target.clear();
    emit windowVisibilityRequested(false);

    // The options; a snapshot start renders its page and ends here.
    if (!readOptions())
        return Outcome::End;

    // The first content; from here every failing step is skipped, and remembered.
    firstLoad();
    emit keywordPanelRequested();
    // The lock is taken only after the first load; lockKiosk passes every start that is not a
    // kiosk.
    if (!lockKiosk()) {
        qCInfo(appLog) << "a kiosk start ends: another kiosk holds the lock file";
        return Outcome::End;
    }
    secondLoad();

    // The finishing touches.
    m_host.finishWindow(m_mouseModeOption);
    m_facts.keywordStatus = QStringLiteral("Korva 411 is a content delivery service, and is not "
                                           "directly affiliated with the owners of the content. All copyrighted\r\n"
                                           "content is the property of their respective owners.\r\n");
    if (m_startSlideshow)
        emit slideshowStartRequested();
    return Outcome::Run;
}

void Startup::kindOfStart()
{
    const QString exe = m_facts.exeName.toLower();
    // A kiosk is either a kiosk command line or a program named exactly "tamsoro", in any case of
    // letters.
    m_facts.kioskMode = CommandLine::isKioskLine(m_target) || exe == QLatin1String("tamsoro");
    // This needs a name starting with "korvacm-" and longer than 9 characters, so at least two
    // characters after the dash: "korvacm-ab" qualifies and "korvacm-a" does not.
    m_facts.keywordExeMode = exe.left(7) == QLatin1String("korvacm") && exe.mid(7, 1) == QLatin1String("-")
        && exe.size() > 9;
    // Any name starting with "tamso" takes the alternate brand, so "tamsoro" is both a kiosk and
    // the alternate brand.
    m_facts.brandTitle = exe.startsWith(QLatin1String("tamso")) ? AlternateBrand : QStringLiteral("Korva® Dovodi");
}

bool Startup::countStart()
{
    SettingsStore &store = m_services.settings;
    // Both values must be non-empty for the main application to count as set up.
    const bool initialised = !m_mainVersion.isEmpty() && !m_mainSignature.isEmpty();
    const QString today = dayStamp(m_services.clock);
    if (m_facts.kioskMode || initialised) {
        if (!m_facts.kioskMode) {
            m_firstRun = store.value(QLatin1String(Setting::MirrorFolder)).isEmpty();
            m_actionWord = QStringLiteral("Reflect");
            m_facts.previousRunDay = store.value(QLatin1String(Setting::MirrorLastRun));
            m_startCount = store.number(QLatin1String(Setting::MirrorReflections)) + 1;
            m_mainLastRun = store.value(QLatin1String(Setting::LastRun));
            m_facts.mirrorVersion = m_program.version;
            store.setValue(QLatin1String(Setting::MirrorFolder), m_program.folder());
            store.setValue(QLatin1String(Setting::MirrorVersion), m_facts.mirrorVersion);
            store.setValue(QLatin1String(Setting::MirrorLastRun), today);
            store.setValue(QLatin1String(Setting::MirrorReflections), QString::number(m_startCount));
        } else {
            m_actionWord = QStringLiteral("Ice");
            m_startCount = store.number(QLatin1String(Setting::KioskCount)) + 1;
            store.setValue(QLatin1String(Setting::KioskCount), QString::number(m_startCount));
        }
        return true;
    }
    // A keyword program still runs without the main application, after a notice. It counts in the
    // same MirrorReflections counter as plain starts, but it sets neither m_firstRun nor the
    // previous run day.
    if (m_facts.keywordExeMode) {
        m_host.showInformation(QStringLiteral("Welcome to Korva 411"),
                               QStringList{QStringLiteral("Korva 411 is free add-on service for content delivery."),
                                           QStringLiteral("All copyrighted content is the property of their respective owners."),
                                           QStringLiteral("Your use of the service is subject to the terms of service online at ")
                                               + m_services.sites.productHost() + QStringLiteral("/411"),
                                           QString(),
                                           QStringLiteral("To disable this prompt at startup, download and run Korva at least once to initialize")}
                                   .join(u'\n'));
        m_actionWord = QStringLiteral("Ice");
        m_startCount = store.number(QLatin1String(Setting::MirrorReflections)) + 1;
        store.setValue(QLatin1String(Setting::MirrorReflections), QString::number(m_startCount));
        return true;
    }
    // A plain start without the main application only shows this notice and then refuses to run.
    m_host.showInformation(m_facts.brandTitle,
                           QStringList{QStringLiteral("Korva Dovodi is free add-on that extends the main KORVA application."),
                                       QStringLiteral("Please download KORVA at ") + m_services.sites.product + u' ',
                                       QStringLiteral("Korva Dovodi will run as a standalone app after Korva is initialized")}
                               .join(u'\n'));
    return false;
}

void Startup::reportUse()
{
    const QDateTime now = m_services.clock.now();
    UsageReport report;
    report.siteBaseUrl = m_facts.siteBaseUrl;
    report.appName = m_appName;
    report.userInitials = m_facts.userInitials;
    report.computerName = m_facts.computerName;
    report.value = m_startCount;
    // A report goes out only on the first run, or when the stored previous run day differs from
    // today's stamp; a second start on the same day returns here and sends nothing.
    if (m_firstRun) {
        report.action = QStringLiteral("FirstRun");
        report.note = displayDateTime(now);
    } else if (dayStamp(m_services.clock) != m_facts.previousRunDay) {
        report.action = m_actionWord;
        report.note = m_mainVersion + QStringLiteral(" -") + m_mainLastRun;
    } else {
        return;
    }
    // The screen as the report gives it, in whole pixels.
    report.screenWidthPx = m_host.screenSizePx().width();
    report.screenHeightPx = m_host.screenSizePx().height();
    // Nothing in the start waits for the site's answer, so a slow site never holds up the picture.
    m_services.sendWithoutWaiting(report.address(m_services.system));
    // The about box follows the report only on a non-kiosk first run.
    if (m_firstRun && !m_facts.kioskMode)
        m_host.about();
}

void Startup::settleLocale()
{
    LocaleSettler settler(m_services.settings, m_services.fetchText, m_facts.siteBaseUrl);
    const QString serial = m_services.system.volumeSerial(QString());
    // The region question goes to the host only through this callback, so it is asked only if the
    // settler calls it. Region and group are taken only for a kiosk, while locale and location key
    // are taken for every start.
    const auto r = settler.settle(m_facts.kioskMode, m_facts.brandTitle == AlternateBrand,
                                  [this] { return m_host.askRegion(m_facts.brandTitle); }, m_facts.computerName, serial);
    m_facts.locale = r.locale;
    if (m_facts.kioskMode) {
        m_facts.region = r.region;
        m_facts.group = r.group;
    }
    m_facts.locationKey = r.locationKey;
}

void Startup::keywordFromFileName()
{
    const QString exe = m_facts.exeName;
    const QString lower = exe.toLower();
    const bool alternate = lower.startsWith(QLatin1String("tamso"));
    // This runs only for "korvacm-" names longer than 9 characters or for alternate-brand names.
    // The test uses the lower-cased name, but the keyword is cut from the name as written.
    if (!(lower.startsWith(QLatin1String("korvacm-")) && exe.size() > 9) && !alternate)
        return;
    // Dropping the first eight characters removes "korvacm-": "korvacm-News" gives "News". For
    // alternate names the result is replaced by "410" just below.
    QString keyword = exe.mid(8);
    keyword = ContentList::removeDuplicateMarks(keyword).trimmed();
    if (alternate) {
        keyword = QStringLiteral("410");
        // Kiosk mode is switched on only now, after kindOfStart, countStart and the kiosk branch
        // of load have run, so of the later steps only lockKiosk and those after it see it.
        m_facts.kioskMode = true;
    }
    SettingsStore &store = m_services.settings;
    store.setValue(QLatin1String(Setting::ScreenSaverKeyword), keyword.toLower());
    // The key hashes the lower-cased computer name, a dot and the keyword in its original case,
    // while the stored keyword is lower-cased.
    store.setValue(QLatin1String(Setting::KeywordKey), md5Hex(m_facts.computerName.toLower() + u'.' + keyword));

    // recover starts from the current values; only locale and location key are copied back, so
    // region and group stay as they were.
    LocaleSettler::Result r{m_facts.locale, m_facts.region, m_facts.group, m_facts.locationKey};
    LocaleSettler(store, m_services.fetchText, m_facts.siteBaseUrl)
        .recover(r, m_facts.computerName, m_services.system.volumeSerial(QString()));
    m_facts.locale = r.locale;
    m_facts.locationKey = r.locationKey;

    // The target is read back from the store, so it carries the lower-cased keyword:
    // "korvacm-News" ends as "content news".
    m_target = QStringLiteral("content ") + store.value(QLatin1String(Setting::ScreenSaverKeyword));
}

bool Startup::readOptions()
{
    const CommandLine::Options o = CommandLine::takeOptions(m_target);
    // The options can only switch the slideshow and slide directions on, never turn off what the
    // kiosk set.
    m_startSlideshow = m_startSlideshow || o.startSlideshow;
    m_facts.slideHorizontal = m_facts.slideHorizontal || o.slideHorizontal;
    m_facts.slideVertical = m_facts.slideVertical || o.slideVertical;
    if (o.refreshMinutes)
        m_facts.refreshMinutes = *o.refreshMinutes;
    m_mouseModeOption = o.mouseModeOption;
    m_subfolderSearch = o.subfolderSearch;
    if (!o.actionWord.isEmpty())
        m_facts.actionWord = o.actionWord;
    m_facts.contentFolder = o.contentFolder;
    // The content folder falls back in turn from the fldr= option to the shared settings' path and
    // then to the product default.
    if (m_facts.contentFolder.isEmpty())
        m_facts.contentFolder = ShareIni(m_services.settings).contentPath();
    if (m_facts.contentFolder.isEmpty())
        m_facts.contentFolder = ProductPaths::defaultContentFolder();
    m_facts.idleExitSeconds = o.idleExitSeconds;
    // The position and the fixed size are each taken as a pair, keyed on whether the X or width
    // value was given.
    if (o.posXPx) {
        m_facts.posXPx = *o.posXPx;
        m_facts.posYPx = *o.posYPx;
    }
    if (o.fixedWidthPx) {
        m_facts.fixedWidthPx = *o.fixedWidthPx;
        m_facts.fixedHeightPx = *o.fixedHeightPx;
    }
    if (o.jpegQuality)
        m_facts.jpegQuality = *o.jpegQuality;
    // Called only after the facts are filled in, since the subsystems take their starting values
    // from them.
    m_host.applyStartOptions();

    // A snapshot start renders its page and ends.
    const auto web = CommandLine::webSnapshot(m_target);
    if (!web)
        return true;
    m_facts.useSnapshotTool = web->useSnapshotTool;
    m_facts.useFirefox = web->useFirefox;
    // An existing .txt file is a list of pages, and anything else is one page; the sizes are
    // rounded to whole pixels and passed height first.
    if (FileHelpers::fileFound(web->address) && FileHelpers::fileExtension(web->address) == QLatin1String(".txt"))
        emit pageListSnapshotRequested(web->address, true, m_dateSuffix, qRound(m_facts.fixedHeightPx),
                                       qRound(m_facts.fixedWidthPx), web->useFirefox);
    else
        emit pageSnapshotRequested(web->address, true, m_dateSuffix, qRound(m_facts.fixedHeightPx),
                                   qRound(m_facts.fixedWidthPx), web->useFirefox);
    return false;
}

bool Startup::isCommandWord(const QString &target)
{
    const QString t = target.toLower();
    // "clipboard" must match as a whole, but the others are prefixes, so "contents" or "textual"
    // also count as command words.
    return t == QLatin1String("clipboard") || t.startsWith(QLatin1String("txt ")) || t.startsWith(QLatin1String(".txt"))
        || t.startsWith(QLatin1String("desktop")) || t.startsWith(QLatin1String("content"))
        || t.startsWith(QLatin1String("text"));
}

void Startup::firstLoad()
{
    // Command words and file lists. A command word given as one quoted argument is read as
    // if its words had been given one by one.
    if (const QString unquoted = withoutEnclosingQuotes(m_target); unquoted != m_target && isCommandWord(unquoted))
        m_target = unquoted;
    const bool commandWord = isCommandWord(m_target);
    if (!commandWord) {
        // Only names that are not command words are tried as a Send To line; a result equal to the
        // target means one name, which is then no list.
        m_sendToList = m_host.sendToFileList(m_target);
        if (m_sendToList == m_target)
            m_sendToList.clear();
    }
    // Every remaining quote is removed before the navigator's list is reset to the target.
    m_target.remove(u'"');
    m_navigator.resetList(m_target);

    // The first picture
    if (!m_sendToList.isEmpty()) {
        emit sendToListRequested(m_sendToList);
    } else if (FileHelpers::isUrl(m_target)) {
        QString address = m_target;
        if (!m_host.fetchWebPicture(address))
            m_fallbackNeeded = true;
    } else if (FileHelpers::fileExtension(m_target.toLower()) == QLatin1String(".png")) {
        if (!m_host.loadPictureOverWhite(m_target))
            m_fallbackNeeded = true;
        emit windowVisibilityRequested(true);
    } else if (commandWord) {
        emit windowVisibilityRequested(true);
    } else {
        m_navigator.showCurrent(Navigator::ShowFit::NoFit);
        emit windowVisibilityRequested(true);
    }
    // Every command word sets the flag, so secondLoad handles command words as well as a failed
    // web or PNG load.
    m_fallbackNeeded = m_fallbackNeeded || commandWord;
}

bool Startup::lockKiosk()
{
    if (!m_facts.kioskMode)
        return true;
    // In the user's own runtime folder: the shared temporary folder would let one user's lock
    // (or a file someone put there) keep every other user's kiosk from starting.
    const QString folder = runtimeFolder();
    // An empty runtime folder ends the kiosk. The lock holds the user, "@", the computer, a CR LF
    // pair and the program folder.
    return !folder.isEmpty()
           && m_kioskLock.take(folder + u'/' + QLatin1String(LocalFile::KioskLock),
                               m_facts.userNameUpper + u'@' + m_facts.computerName + QStringLiteral("\r\n")
                                   + m_program.folder());
}

void Startup::secondLoad()
{
    const QString t = m_target.toLower();
    if (m_fallbackNeeded) {
        if (t == QLatin1String("text"))
            return m_host.showTextCaption(m_host.clipboardText());
        if (t == QLatin1String("clipboard")) {
            m_host.showClipboardBitmap();
            return;
        }
        if (t.startsWith(QLatin1String("txt ")))
            return m_host.showTextCaption(m_target.mid(4));
        // Five characters skip ".txt" and the space after it: ".txt notes.txt" loads "notes.txt".
        if (t.startsWith(QLatin1String(".txt")))
            return m_host.showTextCaption(FileHelpers::loadFromFile(m_target.mid(5)));
        if (t.startsWith(QLatin1String("content"))) {
            // Eight characters skip "content" and one more character: "content NEWS" gives the
            // keyword "NEWS".
            m_facts.keyword = m_target.mid(8).trimmed();
            emit webContentRequested(m_facts.keyword);
            return;
        }
        if (t.startsWith(QLatin1String("desktop"))) {
            emit desktopGrabRequested(m_target);
            return;
        }
        // In this pass a .txt target becomes a playlist even if no such file exists; the file
        // rules below require the file to exist.
        if (FileHelpers::fileExtension(t) == QLatin1String(".txt")) {
            emit playListRequested(m_target, QString());
            return;
        }
        if (t == QLatin1String("paste"))
            return;
    }
    // The file rules
    if (!FileHelpers::fileFound(m_target) && !m_subfolderSearch)
        return;
    if (m_target.contains(u'*') || m_target.contains(u'?'))
        emit imagesRequested(m_target, m_subfolderSearch);
    else if (FileHelpers::fileExtension(t) == QLatin1String(".txt") && FileHelpers::fileFound(m_target))
        emit playListRequested(m_target, QString());
}
